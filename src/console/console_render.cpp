// console_render.cpp — drawing the screen model on the terminal. The renderer keeps a copy
// of what the terminal shows and sends only the cells that differ from the model, as one
// frame in one write: a cursor move only where the next changed cell is not the adjacent
// one, a colour sequence only where the colour changes, the line-drawing set only around
// the pieces that need it. What it remembers is con.render.
#include <string>

#include "console_internal.h"
#include "console_tty.h"

// DOS colour numbers 0-7 as ANSI colour numbers: blue and red, cyan and brown swap places.
static const int ansi_of_dos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

static void set_restore(bool move, int x, int y);

void render_invalidate(void)
{
    con.render.shown_unknown = true;
    con.render.shown_shape = -1;
    if (con.render.shown_x < 0)
        set_restore(false, 0, 0);
}

static void append_move(std::string &frame, int x, int y) // 0-based
{
    frame += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

// Each piece is appended on its own: "literal" + std::to_string(...) builds a temporary
// that g++ 12 at -O3 wrongly reports as an overlapping copy (-Wrestrict).
static void append_colour(std::string &frame, unsigned char attr)
{
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    frame += "\x1b[0";
    if (con.tty.eight_colours) {
        frame += fg >= 8 ? ";1;" : ";";
        frame += std::to_string(30 + ansi_of_dos[fg & 7]);
    } else {
        frame += ";";
        frame += std::to_string((fg >= 8 ? 90 : 30) + ansi_of_dos[fg & 7]);
    }
    frame += ";";
    frame += std::to_string(40 + ansi_of_dos[bg]);
    if (attr & 0x80)
        frame += ";5";
    frame += "m";
}

static bool same(const screen_cell &a, const screen_cell &b)
{
    return a.ch == b.ch && a.attr == b.attr;
}

// Appends the cells that differ from what is shown; true when there were any.
static bool append_cells(std::string &frame)
{
    int at_x = -1, at_y = -1, pen = -1; // the terminal's cursor and colour as the frame goes
    bool any = false, in_line_set = false;
    for (int y = 0; y < con.tty.rows; y++)
        for (int x = 0; x < con.tty.cols; x++) {
            const screen_cell &cell = con.cells[y][x];
            if (!con.render.shown_unknown && same(cell, con.render.shown[y][x]))
                continue;
            if (x != at_x || y != at_y)
                append_move(frame, x, y);
            if (cell.attr != pen)
                append_colour(frame, cell.attr);
            bool line_piece;
            const char *glyph = cp437_glyph(cell.ch, &line_piece);
            if (line_piece != in_line_set)
                frame += line_piece ? "\x1b(0" : "\x1b(B";
            in_line_set = line_piece;
            frame += glyph;
            con.render.shown[y][x] = cell;
            at_x = x + 1; // past the last column it is never adjacent: the next cell moves
            at_y = y;
            pen = cell.attr;
            any = true;
        }
    if (in_line_set)
        frame += "\x1b(B";
    return any;
}

static const char *shape_sequence(int shape)
{
    if (con.tty.linux_console)
        return shape == CURSOR_SOLID ? "\x1b[?6c" : "\x1b[?2c";
    return shape == CURSOR_SOLID ? "\x1b[1 q" : "\x1b[3 q"; // blinking, as the DOS cursor
}

// Before the first frame the cursor stays where the shell left it.
static void set_restore(bool move, int x, int y)
{
    std::string seq;
    if (move)
        append_move(seq, x, y);
    seq += "\x1b[0m";
    seq += con.tty.linux_console ? "\x1b[?0c" : "\x1b[0 q"; // the user's own cursor shape
    seq += "\x1b[?25h";
    int next = 1 - con.render.restore_current;
    con.render.restore_length[next] = seq.copy(con.render.restore[next], RESTORE_SIZE);
    con.render.restore_current = next;
}

const char *render_restore_sequence(size_t *length)
{
    int current = con.render.restore_current;
    *length = con.render.restore_length[current];
    return con.render.restore[current];
}

static int clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

void term_refresh(void)
{
    if (con.tty.out < 0)
        return;
    bool everything = con.render.shown_unknown;
    std::string cells = everything ? "\x1b[0m\x1b[H\x1b[2J" : "";
    bool changed = append_cells(cells);
    con.render.shown_unknown = false;
    int x = clamp(con.winleft + con.curx - 2, 0, con.tty.cols - 1);
    int y = clamp(con.wintop + con.cury - 2, 0, con.tty.rows - 1);
    if (!everything && !changed && x == con.render.shown_x && y == con.render.shown_y &&
        con.cursor_shape == con.render.shown_shape)
        return;
    std::string frame = changed ? "\x1b[?25l" + cells : cells; // no flicker of the cursor
    append_move(frame, x, y);
    if (con.cursor_shape != con.render.shown_shape && con.cursor_shape != CURSOR_HIDDEN)
        frame += shape_sequence(con.cursor_shape);
    frame += con.cursor_shape == CURSOR_HIDDEN ? "\x1b[?25l" : "\x1b[?25h";
    tty_write(frame.data(), frame.size());
    con.render.shown_x = x;
    con.render.shown_y = y;
    con.render.shown_shape = con.cursor_shape;
    set_restore(true, x, y);
}
