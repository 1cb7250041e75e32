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

void append_csi(std::string &frame, int n, char final)
{
    seq_bytes s;
    put_csi(s, n, final);
    frame.append(s.text, s.length);
}

static int digits(int n) // of a count or a place, n >= 0
{
    int count = 1;
    for (; n >= 10; n /= 10)
        count++;
    return count;
}

// One part of a move: `count` copies of a control character (LF, BS), or CSI count final.
// Each way is weighed by its parts' lengths, and only the shortest is written.
struct move_part {
    int count = 0;
    char control = 0, final = 0;
};

static int length(const move_part &p)
{
    if (p.final == 0)
        return p.count;
    return p.count == 1 ? 3 : 3 + digits(p.count);
}

static void put_part(seq_bytes &s, const move_part &p)
{
    if (p.final != 0)
        put_csi(s, p.count, p.final);
    else
        for (int i = 0; i < p.count; i++)
            put(s, p.control);
}

static move_part vertical(int from, int to)
{
    if (to > from && to - from <= 3)
        return move_part{to - from, '\n', 0};
    if (to > from)
        return move_part{to - from, 0, 'B'};
    if (to < from)
        return move_part{from - to, 0, 'A'};
    return move_part{};
}

static move_part horizontal(int from, int to)
{
    move_part relative;
    if (to < from && from - to <= 3)
        relative = move_part{from - to, '\b', 0};
    else if (to < from)
        relative = move_part{from - to, 0, 'D'};
    else if (to > from)
        relative = move_part{to - from, 0, 'C'};
    move_part column{to + 1, 0, 'G'};
    return to != from && length(column) < length(relative) ? column : relative;
}

// CSI row;col H, with the parts that are 1 left out.
static int absolute_length(int x, int y)
{
    if (x == 0 && y == 0)
        return 3;
    return 3 + digits(y + 1) + (x != 0 ? 1 + digits(x + 1) : 0);
}

static void put_absolute(seq_bytes &s, int x, int y)
{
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
}

// Of ways as short as each other the first is taken: absolute, relative, from the start
// of the row.
seq_bytes shortest_move(term_cursor from, int x, int y)
{
    seq_bytes s;
    if (from.x >= 0) {
        move_part down = vertical(from.y, y), across = horizontal(from.x, x);
        move_part across_from_start = horizontal(0, x);
        int absolute = absolute_length(x, y), relative = length(down) + length(across);
        int from_start = 1 + length(down) + length(across_from_start);
        if (from_start < absolute && from_start < relative) {
            put(s, '\r');
            put_part(s, down);
            put_part(s, across_from_start);
            return s;
        }
        if (relative < absolute) {
            put_part(s, down);
            put_part(s, across);
            return s;
        }
    }
    put_absolute(s, x, y);
    return s;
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
