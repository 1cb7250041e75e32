// console_sequences.cpp — cursor moves and colour changes in their shortest forms. A move
// is the shortest of the absolute CSI row;col H and the relative ones (CR, a few LFs or
// CSI n A/B for the rows, a few BSs or CSI n C/D or CSI n G for the column); a colour is
// the shorter of the changed parts alone and a reset with every part.
#include "console_sequences.h"

// DOS colour numbers 0-7 as ANSI colour numbers: blue and red, cyan and brown swap places.
static const int ansi_of_dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A count in decimal, without the formatted output's machinery: every move of every frame
// spells a number or two.
static void append_number(std::string &frame, int n)
{
    char digits[12];
    int at = sizeof digits;
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[--at] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        digits[--at] = '-';
    frame.append(digits + at, sizeof digits - static_cast<size_t>(at));
}

void append_csi(std::string &frame, int n, char final)
{
    frame += "\x1b[";
    if (n != 1)
        append_number(frame, n);
    frame += final;
}

static std::string absolute(int x, int y)
{
    std::string seq = "\x1b[";
    if (x == 0 && y == 0)
        return seq + "H";
    append_number(seq, y + 1);
    if (x != 0) {
        seq += ';';
        append_number(seq, x + 1);
    }
    seq += 'H';
    return seq;
}

static std::string vertical(int from, int to)
{
    std::string seq;
    if (to > from && to - from <= 3)
        seq.assign(static_cast<size_t>(to - from), '\n');
    else if (to > from)
        append_csi(seq, to - from, 'B');
    else if (to < from)
        append_csi(seq, from - to, 'A');
    return seq;
}

static std::string horizontal(int from, int to)
{
    std::string seq, column;
    if (to < from && from - to <= 3)
        seq.assign(static_cast<size_t>(from - to), '\b');
    else if (to < from)
        append_csi(seq, from - to, 'D');
    else if (to > from)
        append_csi(seq, to - from, 'C');
    append_csi(column, to + 1, 'G');
    return to != from && column.size() < seq.size() ? column : seq;
}

void append_move(std::string &frame, term_cursor from, int x, int y)
{
    std::string best = absolute(x, y);
    if (from.x >= 0) {
        std::string relative = vertical(from.y, y);
        relative += horizontal(from.x, x);
        std::string from_start = "\r";
        from_start += vertical(from.y, y);
        from_start += horizontal(0, x);
        for (const std::string *way : {&relative, &from_start})
            if (way->size() < best.size())
                best = *way;
    }
    frame += best;
}

struct rendition {
    int fg, bg; // SGR numbers
    bool bold, blink;
};

static rendition rendition_of(unsigned char attr, bool eight_colours)
{
    int fg = attr & 0x0F;
    rendition r{};
    r.fg = (fg >= 8 && !eight_colours ? 90 : 30) + ansi_of_dos[fg & 7];
    r.bg = 40 + ansi_of_dos[(attr >> 4) & 7];
    r.bold = eight_colours && fg >= 8;
    r.blink = (attr & 0x80) != 0;
    return r;
}

static void add(std::string &params, int number)
{
    if (!params.empty())
        params += ';';
    params += std::to_string(number);
}

void append_pen(std::string &frame, int from, unsigned char to, bool eight_colours)
{
    rendition want = rendition_of(to, eight_colours);
    std::string reset = "0";
    if (want.bold)
        add(reset, 1);
    add(reset, want.fg);
    add(reset, want.bg);
    if (want.blink)
        add(reset, 5);
    std::string changed;
    if (from >= 0) {
        rendition had = rendition_of(static_cast<unsigned char>(from), eight_colours);
        if (had.bold != want.bold)
            add(changed, want.bold ? 1 : 22);
        if (had.fg != want.fg)
            add(changed, want.fg);
        if (had.bg != want.bg)
            add(changed, want.bg);
        if (had.blink != want.blink)
            add(changed, want.blink ? 5 : 25);
        if (changed.empty())
            return;
    }
    const std::string &params = from >= 0 && changed.size() <= reset.size() ? changed : reset;
    frame += "\x1b[";
    frame += params;
    frame += 'm';
}
