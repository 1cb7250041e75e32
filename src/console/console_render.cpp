// console_render.cpp — drawing the screen model on the terminal. The renderer remembers what
// the terminal shows and the state the last frame left it in (cursor place, colour, cursor
// shown and its shape), and sends only the cells that look different from the model, as
// one frame in one write: the shortest moves between them (a short gap of unchanged cells
// is written again instead), a colour change only where the colour must change, and where
// the terminal erases in the background colour, one erase for a run of blanks, the rest
// of a row or the whole screen when that is shorter. It returns the frame; what it
// remembers is its render_state.
#include "console_render.h"

#include <cstring>
#include <string>

enum { CLEAR_COST = 4 }; // CSI 2J: what clearing the screen must save at least

static void set_restore(render_state &r, const terminal_view &t, bool move, int x, int y);

void render_invalidate(struct render_state *r, const struct terminal_view &t)
{
    r->shown_unknown = true;
    r->at = term_cursor{};
    r->pen = -1;
    r->visible = -1;
    r->shown_shape = -1;
    if (r->cursor_x < 0)
        set_restore(*r, t, false, 0, 0);
}

static bool is_blank(unsigned char ch) { return ch == 0 || ch == ' '; }
static int background(int attr) { return (attr >> 4) & 7; }

// Two cells look alike: the same glyph in the same colours, or blanks on one background.
static inline bool looks_alike(const screen_cell &a, const screen_cell &b)
{
    if (is_blank(a.ch) && is_blank(b.ch))
        return background(a.attr) == background(b.attr);
    return a.ch == b.ch && a.attr == b.attr;
}

// A frame as it is built, over the model, the terminal and the renderer's memory; f.r.at and
// f.r.pen follow the terminal as the frame goes.
struct frame {
    const screen_model &m;
    const terminal_view &t;
    const glyph_set &g;
    render_state &r;
    std::string &bytes;      // the renderer's own buffer, which keeps its room from frame to frame
    bool everything = false; // what the terminal shows is not known: every cell is sent
    bool line_set = false;   // G0 is the line-drawing set
    int jumps = 0;           // cursor moves and clears: above one, the cursor hides meanwhile
    int dirty_rows = 0;      // rows where some cell differs from what is shown
    bool dirty[SCREEN_HEIGHT] = {};
};

// Most rows do not change at all between two frames: one comparison of the row finds them.
static void find_dirty_rows(frame &f)
{
    for (int y = 0; y < f.t.rows; y++) {
        f.dirty[y] = f.everything || memcmp(f.m.cells[y], f.r.shown[y], sizeof f.m.cells[y]) != 0;
        f.dirty_rows += f.dirty[y];
    }
}

static inline bool changed(const frame &f, int x, int y)
{
    return f.everything || !looks_alike(f.m.cells[y][x], f.r.shown[y][x]);
}

// The first cell from x on in row y that looks different from what is shown, or the end of
// the row. Most cells of a changed row are as they were: a tight loop passes them.
static int next_change(const frame &f, int x, int y)
{
    if (f.everything)
        return x;
    const screen_cell *model = f.m.cells[y], *shown = f.r.shown[y];
    while (x < f.t.cols) {
        int end = x + 4 < f.t.cols ? x + 4 : f.t.cols;
        if (end - x == 4 && memcmp(model + x, shown + x, 4 * sizeof *model) == 0) {
            x = end; // four cells as they were, byte for byte
            continue;
        }
        for (; x < end; x++)
            if (!looks_alike(model[x], shown[x]))
                return x;
    }
    return x;
}

// The terminal writes a cell in the current pen when it is the cell's attribute, or for a
// blank, any attribute on the same background.
static bool pen_fits(const frame &f, const screen_cell &cell)
{
    int pen = f.r.pen;
    return pen == cell.attr ||
           (pen >= 0 && is_blank(cell.ch) && background(pen) == background(cell.attr));
}

static void use_pen_for(frame &f, const screen_cell &cell)
{
    if (pen_fits(f, cell))
        return;
    append_pen(f.bytes, f.r.pen, cell.attr, f.t.eight_colours);
    f.r.pen = cell.attr;
}

// One cell written where the cursor is. Past the last column terminals disagree on where
// the cursor is, so the next move there is an absolute one.
static void put_here(frame &f, int x, int y)
{
    const screen_cell &cell = f.m.cells[y][x];
    use_pen_for(f, cell);
    bool line_piece;
    const char *glyph = cp437_glyph(&f.g, cell.ch, &line_piece);
    if (line_piece != f.line_set)
        f.bytes += line_piece ? "\x1b(0" : "\x1b(B";
    f.line_set = line_piece;
    f.bytes += glyph;
    f.r.shown[y][x] = cell; // what it looks like, in the model's terms
    f.r.at = x + 1 < f.t.cols ? term_cursor{x + 1, y} : term_cursor{};
}

// The bytes of writing cells from..to-1 of a row again in the current pen and character
// set; -1 when one of them needs another.
static int rewrite_cost(const frame &f, int from, int to, int y)
{
    int cost = 0;
    for (int x = from; x < to; x++) {
        const screen_cell &cell = f.m.cells[y][x];
        bool line_piece;
        const char *glyph = cp437_glyph(&f.g, cell.ch, &line_piece);
        if (!pen_fits(f, cell) || line_piece != f.line_set)
            return -1;
        cost += static_cast<int>(strlen(glyph));
    }
    return cost;
}

static void go_to(frame &f, int x, int y)
{
    term_cursor at = f.r.at;
    if (at.x == x && at.y == y)
        return;
    seq_bytes move = shortest_move(at, x, y);
    if (at.x >= 0 && at.y == y && at.x < x) {
        int cost = rewrite_cost(f, at.x, x, y);
        if (cost >= 0 && cost <= static_cast<int>(move.length)) {
            for (int gap = at.x; gap < x; gap++)
                put_here(f, gap, y);
            return;
        }
    }
    f.bytes.append(move.text, move.length);
    f.jumps++;
    f.r.at = term_cursor{x, y};
}

static int digits(int n) // of a count, n >= 0
{
    int count = 1;
    for (; n >= 10; n /= 10)
        count++;
    return count;
}

// How many cells from x on are blanks on the background of cell x, and about how many
// bytes writing the changed ones costs: a byte each, and a move or the gap written again
// between them.
static int blank_run(const frame &f, int x, int y, int *write_cost)
{
    int background_x = background(f.m.cells[y][x].attr), end = x, last_change = -1;
    *write_cost = 0;
    for (; end < f.t.cols; end++) {
        const screen_cell &cell = f.m.cells[y][end];
        if (!is_blank(cell.ch) || background(cell.attr) != background_x)
            break;
        if (!changed(f, end, y))
            continue;
        int gap = last_change < 0 ? 0 : end - last_change - 1;
        *write_cost += 1 + (gap == 0 ? 0 : gap < 3 + digits(gap) ? gap : 3 + digits(gap));
        last_change = end;
    }
    return end - x;
}

// Erases a run of blanks at x (to the end of the row when it reaches it) if that is
// shorter than writing them; the length of the run, or 0 when it is better written.
// *weighed_to: where the run ends.
static int erase_run(frame &f, int x, int y, int *weighed_to)
{
    if (!f.t.erase_in_colour || !is_blank(f.m.cells[y][x].ch))
        return 0;
    int write_cost;
    int run = blank_run(f, x, y, &write_cost);
    *weighed_to = x + run; // the rest of this run is written too: no need to weigh it again
    bool to_end = x + run == f.t.cols && !f.t.wider;
    // An erase leaves the cursor where it was: a change just past the run costs a move.
    int erase_cost = to_end ? 3 : 3 + digits(run);
    if (x + run < f.t.cols && changed(f, x + run, y))
        erase_cost += 3 + digits(run);
    if (write_cost <= erase_cost)
        return 0;
    go_to(f, x, y);
    use_pen_for(f, f.m.cells[y][x]);
    if (to_end)
        f.bytes += "\x1b[K";
    else
        append_csi(f.bytes, run, 'X');
    for (int i = x; i < x + run; i++)
        f.r.shown[y][i] = f.m.cells[y][i]; // blanks on the pen's background
    return run;
}

static void append_row(frame &f, int y)
{
    int weighed_to = 0;
    for (int x = next_change(f, 0, y); x < f.t.cols; x = next_change(f, x + 1, y)) {
        int erased = x >= weighed_to ? erase_run(f, x, y, &weighed_to) : 0;
        if (erased > 0) {
            x += erased - 1;
            continue;
        }
        go_to(f, x, y);
        put_here(f, x, y);
    }
}

// With erasing in colour, the most common background of the blanks, when clearing the
// screen to it and writing the rest is shorter than writing what changed (always, when
// what the terminal shows is not known); else -1. A frame that changes fewer than half the
// rows is not worth the count, and a terminal larger than the screen is cleared in its own
// colours, as it was before the program came.
static int clear_colour(const frame &f)
{
    if (!f.t.erase_in_colour || f.t.wider || f.t.taller || f.dirty_rows * 2 < f.t.rows)
        return -1;
    int blanks[8] = {}, changes = 0, cells = f.t.rows * f.t.cols;
    for (int y = 0; y < f.t.rows; y++)
        for (int x = 0; x < f.t.cols; x++) {
            const screen_cell &cell = f.m.cells[y][x];
            blanks[background(cell.attr)] += is_blank(cell.ch);
            changes += changed(f, x, y);
        }
    int most = 0;
    for (int bg = 1; bg < 8; bg++)
        most = blanks[bg] > blanks[most] ? bg : most;
    return f.everything || cells - blanks[most] + CLEAR_COST < changes ? most : -1;
}

// Clears the screen: to one background where that is possible, so that only what is not a
// blank on it is sent; else to the terminal's own colours, and everything is sent.
static void clear_first(frame &f)
{
    int bg = clear_colour(f);
    if (bg < 0 && !f.everything)
        return;
    f.jumps++;
    if (bg < 0) {
        f.bytes += "\x1b[0m\x1b[2J";
        f.r.pen = -1;
        return;
    }
    if (f.r.pen < 0 || background(f.r.pen) != bg)
        use_pen_for(f, screen_cell{' ', static_cast<unsigned char>(bg << 4 | LIGHT_GREY)});
    f.bytes += "\x1b[2J";
    f.everything = false;
    const screen_cell pen{' ', static_cast<unsigned char>(f.r.pen)};
    for (int y = 0; y < f.t.rows; y++) {
        for (int x = 0; x < f.t.cols; x++) {
            const screen_cell &cell = f.m.cells[y][x];
            bool cleared_alike = is_blank(cell.ch) && background(cell.attr) == bg;
            f.r.shown[y][x] = cleared_alike ? cell : pen;
        }
        f.dirty[y] = memcmp(f.m.cells[y], f.r.shown[y], sizeof f.m.cells[y]) != 0;
    }
}

static const char *shape_sequence(const terminal_view &t, int shape)
{
    if (t.linux_console)
        return shape == CURSOR_SOLID ? "\x1b[?6c" : "\x1b[?2c";
    return shape == CURSOR_SOLID ? "\x1b[1 q" : "\x1b[3 q"; // blinking, as the DOS cursor
}

// The cursor where the model has it, in its shape, shown or hidden.
static void append_cursor(frame &f, int x, int y)
{
    if (f.m.cursor_shape == CURSOR_HIDDEN) {
        if (f.r.visible != 0)
            f.bytes += "\x1b[?25l";
        f.r.visible = 0;
        return; // a hidden cursor's place does not matter until it is shown
    }
    term_cursor at = f.r.at;
    if (at.x != x || at.y != y)
        append_move(f.bytes, at, x, y);
    f.r.at = term_cursor{x, y};
    if (f.m.cursor_shape != f.r.shown_shape)
        f.bytes += shape_sequence(f.t, f.m.cursor_shape);
    f.r.shown_shape = f.m.cursor_shape;
    if (f.r.visible != 1)
        f.bytes += "\x1b[?25h";
    f.r.visible = 1;
    // The program waits for typing in its current colour: set it now, so that the echo of
    // a typed character is the character alone.
    if (f.r.pen != f.m.attribute) {
        append_pen(f.bytes, f.r.pen, f.m.attribute, f.t.eight_colours);
        f.r.pen = f.m.attribute;
    }
}

// Before the first frame the cursor stays where the shell left it.
static void set_restore(render_state &r, const terminal_view &t, bool move, int x, int y)
{
    seq_bytes place = move ? shortest_move(term_cursor{}, x, y) : seq_bytes{};
    // The user's own colours and cursor shape, and the cursor shown.
    const char *rest = t.linux_console ? "\x1b[0m\x1b[?0c\x1b[?25h" : "\x1b[0m\x1b[0 q\x1b[?25h";
    int next = 1 - r.restore_current;
    char *restore = r.restore[next];
    const size_t room = sizeof r.restore[next];
    size_t length = place.length < room ? place.length : room;
    memcpy(restore, place.text, length);
    for (; *rest != '\0' && length < room; rest++)
        restore[length++] = *rest;
    r.restore_length[next] = length;
    r.restore_current = next;
    r.cursor_x = move ? x : -1;
    r.cursor_y = y;
}

const char *render_restore_sequence(const struct render_state *r, size_t *length)
{
    int current = r->restore_current;
    *length = r->restore_length[current];
    return r->restore[current];
}

static int clamp(int value, int low, int high)
{
    return value < low ? low : value > high ? high : value;
}

void render_cursor_place(const struct screen_model &m, const struct terminal_view &t, int *x,
                         int *y)
{
    *x = clamp(m.winleft + m.curx - 2, 0, t.cols - 1);
    *y = clamp(m.wintop + m.cury - 2, 0, t.rows - 1);
}

const std::string &render_frame(const struct screen_model &m, const struct terminal_view &t,
                                const struct glyph_set &g, struct render_state *r)
{
    if (r->frame == nullptr)
        r->frame = std::make_unique<std::string>();
    r->frame->clear();
    frame f{m, t, g, *r, *r->frame};
    f.everything = r->shown_unknown;
    r->shown_unknown = false;
    find_dirty_rows(f);
    clear_first(f);
    for (int y = 0; y < t.rows; y++)
        if (f.dirty[y])
            append_row(f, y);
    if (f.line_set)
        f.bytes += "\x1b(B";
    // A frame of several pieces hides the cursor meanwhile, so that it does not flicker
    // across the screen; a typed character does not.
    if (r->visible != 0 && (f.jumps > 1 || m.cursor_shape == CURSOR_HIDDEN)) {
        f.bytes.insert(0, "\x1b[?25l");
        r->visible = 0;
    }
    int x, y;
    render_cursor_place(m, t, &x, &y);
    append_cursor(f, x, y);
    if (x != r->cursor_x || y != r->cursor_y)
        set_restore(*r, t, true, x, y);
    return f.bytes;
}
