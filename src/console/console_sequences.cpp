// console_sequences.cpp — cursor moves and colour changes in their shortest forms. A move
// is the shortest of the absolute CSI row;col H and the relative ones (CR, a few LFs or
// CSI n A/B for the rows, a few BSs or CSI n C/D or CSI n G for the column); a colour is
// the shorter of the changed parts alone and a reset with every part.
#include "console_sequences.h"

// DOS colour numbers 0-7 as ANSI colour numbers: blue and red, cyan and brown swap places.
static const int ansi_of_dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A count in decimal, right-aligned in digits, without the formatted output's machinery:
// every move of every frame spells a number or two. Returns where it starts.
static size_t spell(char (&digits)[12], int n)
{
    size_t at = sizeof digits;
    unsigned u = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[--at] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        digits[--at] = '-';
    return at;
}

static void put(seq_bytes &s, char c)
{
    if (s.length < sizeof s.text)
        s.text[s.length++] = c;
}

static void put_number(seq_bytes &s, int n)
{
    char digits[12];
    for (size_t at = spell(digits, n); at < sizeof digits; at++)
        put(s, digits[at]);
}

static void put_csi(seq_bytes &s, int n, char final)
{
    put(s, '\x1b');
    put(s, '[');
    if (n != 1)
        put_number(s, n);
    put(s, final);
}

static void put_all(seq_bytes &s, const seq_bytes &more)
{
    for (size_t i = 0; i < more.length; i++)
        put(s, more.text[i]);
}

void append_csi(std::string &frame, int n, char final)
{
    seq_bytes s;
    put_csi(s, n, final);
    frame.append(s.text, s.length);
}

static seq_bytes absolute(int x, int y)
{
    seq_bytes s;
    put(s, '\x1b');
    put(s, '[');
    if (x != 0 || y != 0) {
        put_number(s, y + 1);
        if (x != 0) {
            put(s, ';');
            put_number(s, x + 1);
        }
    }
    put(s, 'H');
    return s;
}

static void vertical(seq_bytes &s, int from, int to)
{
    if (to > from && to - from <= 3)
        for (int i = from; i < to; i++)
            put(s, '\n');
    else if (to > from)
        put_csi(s, to - from, 'B');
    else if (to < from)
        put_csi(s, from - to, 'A');
}

static void horizontal(seq_bytes &s, int from, int to)
{
    seq_bytes relative, column;
    if (to < from && from - to <= 3)
        for (int i = to; i < from; i++)
            put(relative, '\b');
    else if (to < from)
        put_csi(relative, from - to, 'D');
    else if (to > from)
        put_csi(relative, to - from, 'C');
    put_csi(column, to + 1, 'G');
    put_all(s, to != from && column.length < relative.length ? column : relative);
}

seq_bytes shortest_move(term_cursor from, int x, int y)
{
    seq_bytes best = absolute(x, y);
    if (from.x >= 0) {
        seq_bytes relative, from_start;
        vertical(relative, from.y, y);
        horizontal(relative, from.x, x);
        put(from_start, '\r');
        vertical(from_start, from.y, y);
        horizontal(from_start, 0, x);
        for (const seq_bytes *way : {&relative, &from_start})
            if (way->length < best.length)
                best = *way;
    }
    return best;
}

void append_move(std::string &frame, term_cursor from, int x, int y)
{
    seq_bytes move = shortest_move(from, x, y);
    frame.append(move.text, move.length);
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

static void add(seq_bytes &params, int number)
{
    if (params.length > 0)
        put(params, ';');
    put_number(params, number);
}

void append_pen(std::string &frame, int from, unsigned char to, bool eight_colours)
{
    rendition want = rendition_of(to, eight_colours);
    seq_bytes reset;
    put(reset, '0');
    if (want.bold)
        add(reset, 1);
    add(reset, want.fg);
    add(reset, want.bg);
    if (want.blink)
        add(reset, 5);
    seq_bytes changed;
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
        if (changed.length == 0)
            return;
    }
    const seq_bytes &params = from >= 0 && changed.length <= reset.length ? changed : reset;
    frame += "\x1b[";
    frame.append(params.text, params.length);
    frame += 'm';
}
