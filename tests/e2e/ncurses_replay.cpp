// ncurses_replay.cpp — the benchmark's yardstick: shows the screens of a recorded session
// through ncurses, as a program written with it would, and says how many bytes ncurses
// sent for each. Built only where ncursesw is installed; tools/bench.py runs it.
//
//   ncurses_replay SCREENS OUT > COUNTS
//
// SCREENS: per refresh a line "x y shape" (the cursor, 0-based; shape 0 hidden, 1 solid,
// 2 normal), then 25 lines of 80 cells "CODEPOINT:ATTR" in hex. ncurses writes to the file
// OUT as to an 80x25 xterm-256color (TERM and the size come from the environment); COUNTS
// gets one line per refresh, the bytes that refresh cost (the first includes the start).
#include <clocale>
#include <cstdio>
#include <ncursesw/ncurses.h>

enum { SCREEN_ROWS = 25, SCREEN_COLS = 80 };

// DOS colour numbers 0-7 as ANSI colour numbers.
static const short ansi_of_dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// One colour pair for each DOS text and background colour.
static void make_pairs(void)
{
    for (int attr = 0; attr < 128; attr++) {
        int fg = attr & 15, bg = (attr >> 4) & 7;
        init_pair(static_cast<short>(attr + 1),
                  static_cast<short>(ansi_of_dos[fg & 7] + (fg >= 8 ? 8 : 0)), ansi_of_dos[bg]);
    }
}

static bool read_screen(FILE *in, int *x, int *y, int *shape)
{
    if (fscanf(in, "%d %d %d", x, y, shape) != 3)
        return false;
    for (int row = 0; row < SCREEN_ROWS; row++)
        for (int col = 0; col < SCREEN_COLS; col++) {
            unsigned code, attr;
            if (fscanf(in, " %x:%x", &code, &attr) != 2)
                return false;
            wchar_t text[2] = {static_cast<wchar_t>(code), 0};
            cchar_t cell;
            attr_t look = (attr & 0x80) ? A_BLINK : A_NORMAL;
            setcchar(&cell, text, look, static_cast<short>((attr & 0x7F) + 1), nullptr);
            mvadd_wch(row, col, &cell);
        }
    return true;
}

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    setlocale(LC_ALL, "C.UTF-8");
    FILE *in = fopen(argv[1], "r"), *out = fopen(argv[2], "w");
    if (in == nullptr || out == nullptr || newterm(nullptr, out, stdin) == nullptr)
        return 2;
    start_color();
    make_pairs();
    long sent = 0;
    int x, y, shape;
    while (read_screen(in, &x, &y, &shape)) {
        curs_set(shape == 0 ? 0 : shape == 1 ? 2 : 1);
        move(y, x);
        refresh();
        fflush(out);
        long now = ftell(out);
        printf("%ld\n", now - sent);
        sent = now;
    }
    endwin();
    fflush(out);
    printf("%ld\n", ftell(out) - sent); // the giving back
    return 0;
}
