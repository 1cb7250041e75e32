// test_console.cpp — the screen model without a device: window, cursor, output bytes, wrap,
// scroll, colours, cursor shape and saving/restoring rectangles.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console_model.h"

namespace {

// The model alone, no device: each call of console.h that the tests make is the model's
// operation on the fixture's own screen.
class Console : public testing::Test {
  protected:
    screen_model m{};
    int bells = 0; // BELs that a write met, for the caller to ring

    void SetUp() override { model_reset(&m); }

    void window(int left, int top, int right, int bottom)
    {
        model_window(&m, left, top, right, bottom);
    }
    void gotoxy(int x, int y) { model_gotoxy(&m, x, y); }
    int wherex(void) const { return m.curx; }
    int wherey(void) const { return m.cury; }
    void clrscr(void) { model_clrscr(&m); }
    void textattr(int attribute) { m.attribute = static_cast<unsigned char>(attribute); }
    void textcolor(int color) { model_textcolor(&m, color); }
    void textbackground(int color) { model_textbackground(&m, color); }
    void gettextinfo(text_info *info) const { model_textinfo(&m, info); }
    void _setcursortype(int shape) { model_cursor_shape(&m, shape); }
    int gettext(int left, int top, int right, int bottom, void *buffer) const
    {
        return model_gettext(&m, left, top, right, bottom, buffer);
    }
    int puttext(int left, int top, int right, int bottom, const void *buffer)
    {
        return model_puttext(&m, left, top, right, bottom, buffer);
    }
    __attribute__((format(printf, 2, 3))) void cprintf(const char *format, ...)
    {
        char text[256];
        va_list args;
        va_start(args, format);
        int n = vsnprintf(text, sizeof text, format, args);
        va_end(args);
        ASSERT_GE(n, 0);
        bells += model_write(&m, text, static_cast<size_t>(n) < sizeof text ? n : sizeof text - 1);
    }

    screen_cell console_cell(int x, int y) const { return m.cells[y - 1][x - 1]; }
    int console_cursor_shape(void) const { return m.cursor_shape; }
    std::string console_row_text(int y, int from, int to) const
    {
        std::string text;
        for (int x = from; x <= to; x++)
            text += static_cast<char>(m.cells[y - 1][x - 1].ch);
        return text;
    }
};

struct cursor_case {
    const char *name;
    int left, top, right, bottom; // the window asked for
    int x, y;                     // then gotoxy
    int want_left, want_x, want_y;
};

TEST_F(Console, WindowAndGotoxyIgnoreWhatLiesOffTheScreenOrTheWindow)
{
    const std::vector<cursor_case> cases = {
        {"inside", 10, 5, 20, 8, 3, 2, 10, 3, 2},
        {"right edge of window", 10, 5, 20, 8, 11, 4, 10, 11, 4},
        {"past the window's right", 10, 5, 20, 8, 12, 1, 10, 1, 1},
        {"past the window's bottom", 10, 5, 20, 8, 1, 5, 10, 1, 1},
        {"column 0", 10, 5, 20, 8, 0, 1, 10, 1, 1},
        {"window off the screen", 0, 1, 80, 25, 2, 2, 1, 2, 2},
        {"window past column 80", 1, 1, 81, 25, 2, 2, 1, 2, 2},
        {"window reversed", 20, 5, 10, 8, 2, 2, 1, 2, 2},
    };
    for (const auto &c : cases) {
        model_reset(&m);
        window(c.left, c.top, c.right, c.bottom);
        gotoxy(c.x, c.y);
        text_info t{};
        gettextinfo(&t);
        EXPECT_EQ(t.winleft, c.want_left) << c.name;
        EXPECT_EQ(wherex(), c.want_x) << c.name;
        EXPECT_EQ(wherey(), c.want_y) << c.name;
    }
}

TEST_F(Console, WindowHomesTheCursorAndClrscrBlanksOnlyTheWindow)
{
    cprintf("%s", "outside");
    window(3, 2, 6, 3);
    textattr(0x1E);
    gotoxy(2, 2);
    window(3, 2, 6, 3);
    EXPECT_EQ(wherex(), 1);
    cprintf("abcdefgh");
    clrscr();
    EXPECT_EQ(console_row_text(1, 1, 8), "outside ");
    EXPECT_EQ(console_cell(3, 2).ch, ' ');
    EXPECT_EQ(console_cell(6, 3).attr, 0x1E);
    EXPECT_EQ(console_cell(7, 2).attr, 0x07);
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 1);
}

TEST_F(Console, ControlBytesMoveTheCursorWithoutErasing)
{
    window(11, 3, 30, 6);
    cprintf("abc\rX"); // CR: back to the window's left column
    EXPECT_EQ(console_row_text(3, 11, 13), "Xbc");
    cprintf("\nY"); // LF: next row, same column
    EXPECT_EQ(console_cell(12, 4).ch, 'Y');
    cprintf("\b\bZ"); // back two, nothing erased
    EXPECT_EQ(console_row_text(4, 11, 13), "ZY ");
    gotoxy(1, 3);
    cprintf("\b\bQ"); // at the left edge it stays
    EXPECT_EQ(console_cell(11, 5).ch, 'Q');
    cprintf("\a"); // a beep, not a glyph: the model counts it for the caller to ring
    EXPECT_EQ(wherex(), 2);
    EXPECT_EQ(bells, 1);
    cprintf("%c%c", 1, 255); // other bytes are glyphs
    EXPECT_EQ(console_cell(12, 5).ch, 1);
    EXPECT_EQ(console_cell(13, 5).ch, 255);
}

TEST_F(Console, OutputWrapsAtTheRightColumnAndScrollsAtTheBottom)
{
    window(5, 2, 8, 3); // 4 columns, 2 rows
    textattr(0x4E);
    cprintf("abcd");
    EXPECT_EQ(wherex(), 1); // the wrap comes at once after the last column
    EXPECT_EQ(wherey(), 2);
    cprintf("efgh"); // fills the bottom row and scrolls
    EXPECT_EQ(console_row_text(2, 5, 8), "efgh");
    EXPECT_EQ(console_row_text(3, 5, 8), "    ");
    EXPECT_EQ(console_cell(5, 3).attr, 0x4E);
    EXPECT_EQ(console_cell(9, 2).ch, ' '); // nothing outside the window moves
    cprintf("\n\nij");
    EXPECT_EQ(console_row_text(2, 5, 8), "    ");
    EXPECT_EQ(console_row_text(3, 5, 8), "ij  ");
}

TEST_F(Console, ColoursKeepTheirBits)
{
    const struct {
        int background, color;
        unsigned char want;
    } cases[] = {
        {1, 14, 0x1E},                     // yellow on blue
        {15, 0, 0x70},                     // background 15 shows as light grey
        {4, 15, 0x4F}, {0, 4 + 128, 0x84}, // blink from bit 7
        {12, 7, 0x47},                     // only bits 0-2 of the background
    };
    for (const auto &c : cases) {
        textattr(0x07);
        textbackground(c.background);
        textcolor(c.color);
        cprintf("x");
        text_info t{};
        gettextinfo(&t);
        EXPECT_EQ(t.attribute, c.want) << c.background << "/" << c.color;
    }
    textattr(0x07);
    textcolor(0x8C);
    textbackground(2);
    text_info t{};
    gettextinfo(&t);
    EXPECT_EQ(t.attribute, 0xAC); // textbackground keeps the blink bit
    EXPECT_EQ(t.normattr, 0x07);
    EXPECT_EQ(t.screenwidth, 80);
    EXPECT_EQ(t.screenheight, 25);
}

TEST_F(Console, CursorShapes)
{
    for (int shape : {0, 1, 2}) {
        _setcursortype(shape);
        EXPECT_EQ(console_cursor_shape(), shape);
    }
    _setcursortype(7);
    EXPECT_EQ(console_cursor_shape(), 2);
}

TEST_F(Console, GettextAndPuttextCopyRectanglesRowByRow)
{
    gotoxy(3, 2);
    textattr(0x1F);
    cprintf("AB");
    gotoxy(3, 3);
    textattr(0x2E);
    cprintf("CD");
    unsigned char saved[8];
    ASSERT_EQ(gettext(3, 2, 4, 3, saved), 1);
    const unsigned char want[8] = {'A', 0x1F, 'B', 0x1F, 'C', 0x2E, 'D', 0x2E};
    EXPECT_EQ(0, memcmp(saved, want, sizeof want));

    ASSERT_EQ(puttext(79, 24, 80, 25, saved), 1);
    EXPECT_EQ(console_row_text(24, 79, 80), "AB");
    EXPECT_EQ(console_cell(80, 25).ch, 'D');
    EXPECT_EQ(console_cell(80, 25).attr, 0x2E);

    unsigned char untouched[4] = {9, 9, 9, 9};
    EXPECT_EQ(gettext(80, 25, 81, 25, untouched), 0);
    EXPECT_EQ(gettext(5, 5, 4, 5, untouched), 0);
    EXPECT_EQ(untouched[0], 9);
    EXPECT_EQ(puttext(0, 1, 1, 1, want), 0);
}

} // namespace
