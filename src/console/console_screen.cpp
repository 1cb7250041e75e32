// console_screen.cpp — the screen model and the services that draw on it: the window,
// the cursor, colours, formatted output, cursor shape and saving/restoring rectangles.
#include <cstdarg>
#include <cstring>
#include <string>

#include "console_internal.h"

// Everything the console keeps, in one record; the model's part is set before the program's
// first call (model_started), the rest starts from its members' own values.
constinit console_state con{};

// Attribute 7 is text colour 7 on background 0, without the blink bit.
enum { BLANK = ' ', START_ATTRIBUTE = 7 };

// Corners are 1-based and inclusive, so a single cell (left == right, top == bottom) passes and a
// reversed rectangle fails. window, gettext and puttext rely on this test, because cell_at checks
// nothing.
static bool on_screen(int left, int top, int right, int bottom)
{
    return left >= 1 && top >= 1 && right <= SCREEN_WIDTH && bottom <= SCREEN_HEIGHT &&
           left <= right && top <= bottom;
}

// Rows come first in the array: cell_at(80, 25) is cells[24][79].
static screen_cell &cell_at(int x, int y) // absolute
{
    return con.cells[y - 1][x - 1];
}

// Blanks take the current attribute, so clearing or scrolling after textbackground fills with the
// new background.
static void blank_rows(int from_row, int to_row) // absolute rows, the window's columns
{
    for (int y = from_row; y <= to_row; y++)
        for (int x = con.winleft; x <= con.winright; x++)
            cell_at(x, y) = screen_cell{BLANK, con.attribute};
}

void model_reset(void)
{
    for (auto &row : con.cells)
        for (auto &c : row)
            c = screen_cell{BLANK, START_ATTRIBUTE};
    con.winleft = 1;
    con.wintop = 1;
    con.winright = SCREEN_WIDTH;
    con.winbottom = SCREEN_HEIGHT;
    con.curx = 1;
    con.cury = 1;
    con.attribute = START_ATTRIBUTE;
    con.cursor_shape = CURSOR_NORMAL;
}

// The screen is in its start state before the program's first call.
[[maybe_unused]] static const bool model_started = (model_reset(), true);

void window(int left, int top, int right, int bottom)
{
    console_ready();
    if (!on_screen(left, top, right, bottom))
        return;
    con.winleft = left;
    con.wintop = top;
    con.winright = right;
    con.winbottom = bottom;
    // The cursor is relative to the window: an old position kept in a smaller window could make
    // put_byte write outside it.
    con.curx = 1;
    con.cury = 1;
}

void gotoxy(int x, int y)
{
    console_ready();
    // In a window of columns 11 to 20, x may be 1 to 10. A bad position leaves the cursor where it
    // was.
    if (x < 1 || y < 1 || x > con.winright - con.winleft + 1 || y > con.winbottom - con.wintop + 1)
        return;
    con.curx = x;
    con.cury = y;
}

int wherex(void) { return con.curx; }
int wherey(void) { return con.cury; }

void clrscr(void)
{
    console_ready();
    blank_rows(con.wintop, con.winbottom);
    con.curx = 1;
    con.cury = 1;
}

void textcolor(int color)
{
    // Keeps the background and takes the blink bit from color: on 0x17, 14 gives 0x1E and 0x8E
    // gives 0x9E. A colour without 0x80 therefore ends blinking.
    con.attribute = static_cast<unsigned char>((con.attribute & 0x70) | (color & 0x8F));
}

void textbackground(int color)
{
    // Keeps text colour and blink; only the low three bits of color count, so 4 turns 0x1E into
    // 0x4E.
    con.attribute = static_cast<unsigned char>((con.attribute & 0x8F) | ((color & 0x07) << 4));
}

void textattr(int attribute) { con.attribute = static_cast<unsigned char>(attribute); }

void gettextinfo(struct text_info *info)
{
    info->winleft = static_cast<unsigned char>(con.winleft);
    info->wintop = static_cast<unsigned char>(con.wintop);
    info->winright = static_cast<unsigned char>(con.winright);
    info->winbottom = static_cast<unsigned char>(con.winbottom);
    info->attribute = con.attribute;
    info->normattr = START_ATTRIBUTE;
    info->currmode = 3; // 80-column colour text
    info->screenheight = SCREEN_HEIGHT;
    info->screenwidth = SCREEN_WIDTH;
    info->curx = static_cast<unsigned char>(con.curx);
    info->cury = static_cast<unsigned char>(con.cury);
}

// Moves down one row in the window, scrolling it up when the cursor is on its bottom row.
static void line_feed(void)
{
    // In a window of rows 5 to 10, cury 6 is absolute row 10, so it scrolls. The column stays:
    // only CR or a wrap returns it to 1.
    if (con.wintop + con.cury - 1 < con.winbottom) {
        con.cury++;
        return;
    }
    // Goes from the top down, so that each row is read before it is overwritten. A one-row window
    // skips the loop and is just blanked.
    for (int y = con.wintop; y < con.winbottom; y++)
        for (int x = con.winleft; x <= con.winright; x++)
            cell_at(x, y) = cell_at(x, y + 1);
    blank_rows(con.winbottom, con.winbottom);
}

static void put_byte(unsigned char byte)
{
    switch (byte) {
    case '\r': con.curx = 1; return;
    case '\n': line_feed(); return;
    // Backspace erases nothing and stops at the window's first column.
    case 8:
        if (con.curx > 1)
            con.curx--;
        return;
    case 7: console_bell(); return;
    default: break;
    }
    cell_at(con.winleft + con.curx - 1, con.wintop + con.cury - 1) =
        screen_cell{byte, con.attribute};
    // The wrap comes at once, not with the next character: filling the window's bottom right cell
    // already scrolls it.
    if (con.winleft + con.curx - 1 < con.winright) {
        con.curx++;
        return;
    }
    con.curx = 1;
    line_feed();
}

int cprintf(const char *format, ...)
{
    console_ready();
    va_list args;
    va_start(args, format);
    // The measuring pass uses up args, so the formatting pass needs its own copy.
    va_list again;
    va_copy(again, args);
    int length = vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return length;
    }
    // One byte more for the terminating NUL, which the loop below does not print.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    for (int i = 0; i < length; i++)
        put_byte(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
    return length;
}

void _setcursortype(int shape)
{
    console_ready();
    if (shape >= CURSOR_HIDDEN && shape <= CURSOR_NORMAL)
        con.cursor_shape = shape;
}

// The caller's buffer must hold two bytes a cell, character then attribute, row by row: 10 by 2
// cells take 40 bytes. Coordinates are absolute, whatever the window.
int gettext(int left, int top, int right, int bottom, void *buffer)
{
    console_ready();
    if (!on_screen(left, top, right, bottom))
        return 0;
    auto *out = static_cast<unsigned char *>(buffer);
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            *out++ = cell_at(x, y).ch;
            *out++ = cell_at(x, y).attr;
        }
    return 1;
}

int puttext(int left, int top, int right, int bottom, const void *buffer)
{
    console_ready();
    if (!on_screen(left, top, right, bottom))
        return 0;
    const auto *in = static_cast<const unsigned char *>(buffer);
    for (int y = top; y <= bottom; y++)
        for (int x = left; x <= right; x++) {
            // Bytes are stored as they are: 7, 8, 10 and 13 become cells here instead of acting as
            // in put_byte, and neither cursor nor current attribute changes.
            cell_at(x, y) = screen_cell{in[0], in[1]};
            in += 2;
        }
    return 1;
}
