// console_model.cpp — the screen model and what draws on it: the window, the cursor,
// colours, text written at the cursor with its wrap and scroll, the cursor shape and
// rectangles saved and restored. Pure: no device, no terminal.
#include "console_model.h"

// Keeps the whole text screen as an array of character and attribute cells that callers change and
// then read back. Window edges are absolute and count from 1, while the cursor counts from 1
// inside the window, so writing at the cursor adds the two and subtracts 1. Colour calls alter
// only the current attribute, which later writes and blanking pick up. The rectangle calls take
// absolute coordinates and ignore window, cursor and current attribute. A rectangle or position
// out of range is refused whole, never clipped.
enum { BLANK = ' ', START_ATTRIBUTE = 7 };

static bool on_screen(int left, int top, int right, int bottom)
{
    return left >= 1 && top >= 1 && right <= SCREEN_WIDTH && bottom <= SCREEN_HEIGHT &&
           left <= right && top <= bottom;
}

// Does no bounds check: callers must pass coordinates already known to be on the screen.
static screen_cell &cell_at(struct screen_model *m, int x, int y) // absolute
{
    return m->cells[y - 1][x - 1];
}

static const screen_cell &cell_of(const struct screen_model *m, int x, int y)
{
    return m->cells[y - 1][x - 1];
}

// Absolute rows, the window's columns.
static void blank_rows(struct screen_model *m, int from_row, int to_row)
{
    for (int y = from_row; y <= to_row; y++)
        for (int x = m->winleft; x <= m->winright; x++)
            cell_at(m, x, y) = screen_cell{BLANK, m->attribute};
}

void model_reset(struct screen_model *m)
{
    // Not blank_rows, which would fill only the current window and with the current attribute.
    for (auto &row : m->cells)
        for (auto &c : row)
            c = screen_cell{BLANK, START_ATTRIBUTE};
    m->winleft = 1;
    m->wintop = 1;
    m->winright = SCREEN_WIDTH;
    m->winbottom = SCREEN_HEIGHT;
    m->curx = 1;
    m->cury = 1;
    m->attribute = START_ATTRIBUTE;
    m->cursor_shape = CURSOR_NORMAL;
}

void model_window(struct screen_model *m, int left, int top, int right, int bottom)
{
    if (!on_screen(left, top, right, bottom))
        return;
    m->winleft = left;
    m->wintop = top;
    m->winright = right;
    m->winbottom = bottom;
    // The old position could lie outside a smaller window; going home keeps the cursor within the
    // new one.
    m->curx = 1;
    m->cury = 1;
}

void model_gotoxy(struct screen_model *m, int x, int y)
{
    // The limits are the window's size, not its edges: with columns 11 to 20, x may be 1 to 10.
    if (x < 1 || y < 1 || x > m->winright - m->winleft + 1 || y > m->winbottom - m->wintop + 1)
        return;
    m->curx = x;
    m->cury = y;
}

void model_clrscr(struct screen_model *m)
{
    blank_rows(m, m->wintop, m->winbottom);
    m->curx = 1;
    m->cury = 1;
}

void model_textcolor(struct screen_model *m, int color)
{
    // Replaces the low four bits and bit 7, keeping the background: 0x17 with colour 0x8E gives
    // 0x9E. A colour without 0x80 clears bit 7.
    m->attribute = static_cast<unsigned char>((m->attribute & 0x70) | (color & 0x8F));
}

void model_textbackground(struct screen_model *m, int color)
{
    // Only the low three bits count, moved to bits 4 to 6: 0x9E with colour 4 gives 0xCE.
    m->attribute = static_cast<unsigned char>((m->attribute & 0x8F) | ((color & 0x07) << 4));
}

void model_textinfo(const struct screen_model *m, struct text_info *info)
{
    info->winleft = static_cast<unsigned char>(m->winleft);
    info->wintop = static_cast<unsigned char>(m->wintop);
    info->winright = static_cast<unsigned char>(m->winright);
    info->winbottom = static_cast<unsigned char>(m->winbottom);
    info->attribute = m->attribute;
    info->normattr = START_ATTRIBUTE;
    info->currmode = 3; // 80-column colour text
    info->screenheight = SCREEN_HEIGHT;
    info->screenwidth = SCREEN_WIDTH;
    info->curx = static_cast<unsigned char>(m->curx);
    info->cury = static_cast<unsigned char>(m->cury);
}

// Moves down one row in the window, scrolling it up when the cursor is on its bottom row.
static void line_feed(struct screen_model *m)
{
    if (m->wintop + m->cury - 1 < m->winbottom) {
        m->cury++;
        return;
    }
    // Top row first, so each row is read before it is overwritten. A window of one row copies
    // nothing and is just blanked.
    for (int y = m->wintop; y < m->winbottom; y++)
        for (int x = m->winleft; x <= m->winright; x++)
            cell_at(m, x, y) = cell_at(m, x, y + 1);
    blank_rows(m, m->winbottom, m->winbottom);
}

// One byte at the cursor; false for a BEL, which the model does not show.
static bool put_byte(struct screen_model *m, unsigned char byte)
{
    switch (byte) {
    case '\r': m->curx = 1; return true;
    // Keeps the column; a new line from the left edge needs '\r' too.
    case '\n': line_feed(m); return true;
    case 8:
        // Moves only: the character stays, and column 1 is the stop.
        if (m->curx > 1)
            m->curx--;
        return true;
    case 7: return false;
    default: break;
    }
    cell_at(m, m->winleft + m->curx - 1, m->wintop + m->cury - 1) = screen_cell{byte, m->attribute};
    // The wrap comes at once, not with the next character, so filling the window's bottom right
    // cell scrolls it.
    if (m->winleft + m->curx - 1 < m->winright) {
        m->curx++;
        return true;
    }
    m->curx = 1;
    line_feed(m);
    return true;
}

int model_write(struct screen_model *m, const char *text, size_t length)
{
    int bells = 0;
    // The length alone ends the text, so a zero byte is stored as a character like others.
    for (size_t i = 0; i < length; i++)
        bells += !put_byte(m, static_cast<unsigned char>(text[i]));
    return bells;
}

void model_cursor_shape(struct screen_model *m, int shape)
{
    if (shape >= CURSOR_HIDDEN && shape <= CURSOR_NORMAL)
        m->cursor_shape = shape;
}

int model_gettext(const struct screen_model *m, int left, int top, int right, int bottom,
                  void *buffer)
{
    if (!on_screen(left, top, right, bottom))
        return 0;
    // Two bytes a cell, row by row: a 3 by 2 rectangle needs 12 bytes.
    auto *out = static_cast<unsigned char *>(buffer);
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            *out++ = cell_of(m, x, y).ch;
            *out++ = cell_of(m, x, y).attr;
        }
    return 1;
}

int model_puttext(struct screen_model *m, int left, int top, int right, int bottom,
                  const void *buffer)
{
    if (!on_screen(left, top, right, bottom))
        return 0;
    const auto *in = static_cast<const unsigned char *>(buffer);
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            cell_at(m, x, y) = screen_cell{in[0], in[1]};
            in += 2;
        }
    return 1;
}
