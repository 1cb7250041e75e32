// screen_probe.h — reading the headless screen in the unit tests: the attributes along a
// row, a cell's background, the current window, whether the whole screen is blank, and a
// copy of the whole screen taken at one moment (an animation step, say).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "console_test.h"

// The attribute bytes of row y from column from to to (absolute, 1-based, inclusive), as
// a string, so that a whole run of colours is compared at once.
inline std::string attrs(int y, int from = 1, int to = SCREEN_WIDTH)
{
    std::string out;
    for (int x = from; x <= to; x++)
        out += static_cast<char>(console_cell(x, y).attr);
    return out;
}

inline int background(int x, int y) { return (console_cell(x, y).attr >> 4) & 7; }

// True when every cell of the screen is a blank in attr.
inline bool screen_blank(unsigned char attr)
{
    for (int y = 1; y <= SCREEN_HEIGHT; y++)
        for (int x = 1; x <= SCREEN_WIDTH; x++)
            if (console_cell(x, y).ch != ' ' || console_cell(x, y).attr != attr)
                return false;
    return true;
}

struct screen_window {
    int left, top, right, bottom;
    bool operator==(const screen_window &) const = default;
};

inline void PrintTo(const screen_window &w, std::ostream *os)
{
    *os << "(" << w.left << "," << w.top << ")-(" << w.right << "," << w.bottom << ")";
}

inline screen_window current_window()
{
    text_info t;
    gettextinfo(&t);
    return {t.winleft, t.wintop, t.winright, t.winbottom};
}

// The whole screen as it was when taken, read later with absolute 1-based positions.
struct screen_copy {
    std::vector<screen_cell> cells; // row by row

    static screen_copy take()
    {
        screen_copy copy;
        for (int y = 1; y <= SCREEN_HEIGHT; y++)
            for (int x = 1; x <= SCREEN_WIDTH; x++)
                copy.cells.push_back(console_cell(x, y));
        return copy;
    }

    screen_cell at(int x, int y) const
    {
        return cells[static_cast<size_t>((y - 1) * SCREEN_WIDTH + (x - 1))];
    }

    std::string row(int y, int from, int to) const // characters only
    {
        std::string s;
        for (int x = from; x <= to; x++)
            s += static_cast<char>(at(x, y).ch);
        return s;
    }
};
