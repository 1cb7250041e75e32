// test_render.cpp — what the renderer sends to the terminal: only the cells that look
// different, the shortest moves and colour changes from the state the last frame left,
// erases where the terminal erases in colour, the DOS colours as ANSI ones (bold on
// 8-colour terminals), CP437 as UTF-8 or in the locale's own character set, the cursor.
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console_render.h"
#include "console_sequences.h"
#include "console_state.h"
#include "console_test.h"

namespace {

class Render : public testing::Test {
  protected:
    terminal_view view; // an 80x25 terminal of 16 colours that does not erase in colour
    glyph_set glyphs;   // UTF-8
    render_state state;

    void SetUp() override { fresh(); }

    // A blank screen, already shown: the first frame draws everything, the tests look at
    // what follows.
    void fresh()
    {
        console_headless();
        view = terminal_view{};
        glyphs = glyph_set{};
        state = render_state{};
        render_invalidate(&state, view);
        refresh();
    }

    std::string refresh() { return render_frame(con.screen, view, glyphs, &state); }

    // Every code page 437 code, one a cell, as the terminal is sent them.
    std::string every_code()
    {
        unsigned char cells[2 * 256];
        for (int code = 0; code < 256; code++) {
            cells[2 * code] = static_cast<unsigned char>(code);
            cells[2 * code + 1] = 0x1F; // every cell changes, the blanks too
        }
        puttext(1, 3, 80, 5, cells);
        puttext(1, 6, 16, 6, cells + 2 * 240);
        gotoxy(1, 1);
        return refresh();
    }

    static void put(int x, int y, const char *text, int attr)
    {
        gotoxy(x, y);
        textattr(attr);
        cprintf("%s", text);
    }
};

const std::string HIDE = "\x1b[?25l", SHOW = "\x1b[?25h";

TEST_F(Render, NothingChangedSendsNothing) { EXPECT_EQ(refresh(), ""); }

// After fresh() the terminal writes light grey on black and its cursor is shown at 1,1.
TEST_F(Render, OnlyChangedCellsWithTheShortestMovesAndColours)
{
    struct change_case {
        const char *name;
        std::vector<std::pair<int, int>> at; // x, y of each text
        std::vector<std::string> texts;
        std::vector<int> attrs;
        std::string sent;
    };
    // clang-format off
    const std::vector<change_case> cases = {
        {"one cell: one piece, the cursor stays shown", {{10, 5}}, {"X"}, {0x1E},
         "\x1b[5;10H\x1b[93;44mX\x1b[H"},
        {"adjacent, one colour", {{10, 5}}, {"AB"}, {0x1E}, "\x1b[5;10H\x1b[93;44mAB\x1b[H"},
        {"adjacent, two colours: only what changes", {{10, 5}, {11, 5}}, {"A", "B"}, {0x1E, 0x4F},
         "\x1b[5;10H\x1b[93;44mA\x1b[97;41mB\x1b[H"},
        {"a short gap is written again", {{10, 5}, {12, 5}}, {"A", "B"}, {0x07, 0x07},
         "\x1b[5;10HA B\x1b[H"},
        {"a long gap is a move forward", {{10, 5}, {20, 5}}, {"A", "B"}, {0x07, 0x07},
         HIDE + "\x1b[5;10HA\x1b[9CB\x1b[H" + SHOW},
        {"the row below, to the left", {{10, 5}, {8, 6}}, {"A", "B"}, {0x07, 0x07},
         HIDE + "\x1b[5;10HA\n\b\b\bB\x1b[H" + SHOW},
        {"after the last column, an absolute move", {{80, 5}, {1, 6}}, {"A", "B"}, {0x07, 0x07},
         HIDE + "\x1b[5;80HA\x1b[6HB\x1b[H" + SHOW},
    };
    // clang-format on
    for (const auto &c : cases) {
        fresh();
        for (size_t i = 0; i < c.texts.size(); i++)
            put(c.at[i].first, c.at[i].second, c.texts[i].c_str(), c.attrs[i]);
        gotoxy(1, 1);
        EXPECT_EQ(refresh(), c.sent) << c.name;
    }
}

TEST(RenderMoves, TheShortestOfTheAbsoluteAndTheRelativeForms)
{
    struct move_case {
        term_cursor from;
        int x, y; // 0-based
        const char *sent;
    };
    const std::vector<move_case> cases = {
        {{}, 0, 0, "\x1b[H"},          {{}, 0, 6, "\x1b[7H"},      {{}, 9, 4, "\x1b[5;10H"},
        {{5, 5}, 8, 5, "\x1b[3C"},     {{5, 5}, 6, 5, "\x1b[C"},   {{5, 5}, 2, 5, "\b\b\b"},
        {{40, 5}, 30, 5, "\x1b[10D"},  {{5, 5}, 5, 7, "\n\n"},     {{5, 5}, 5, 2, "\x1b[3A"},
        {{5, 5}, 5, 15, "\x1b[10B"},   {{70, 5}, 0, 6, "\r\n"},    {{70, 5}, 3, 6, "\n\x1b[4G"},
        {{70, 20}, 4, 2, "\x1b[3;5H"}, {{75, 5}, 2, 5, "\x1b[3G"},
    };
    for (const auto &c : cases) {
        std::string out;
        append_move(out, c.from, c.x, c.y);
        EXPECT_EQ(out, c.sent) << c.from.x << "," << c.from.y << " to " << c.x << "," << c.y;
    }
}

TEST_F(Render, TheTerminalsStateIsKeptBetweenRefreshes)
{
    put(10, 5, "A", 0x1E);
    EXPECT_EQ(refresh(), "\x1b[5;10H\x1b[93;44mA"); // the cursor was left just after it
    put(11, 5, "B", 0x1E);
    EXPECT_EQ(refresh(), "B"); // no move, no colour
    put(11, 5, "C", 0x1F);
    EXPECT_EQ(refresh(), "\b\x1b[97mC");
}

TEST_F(Render, SameCharacterWrittenAgainIsNotSent)
{
    put(10, 5, "X", 0x1E);
    gotoxy(1, 1);
    refresh();
    put(10, 5, "X", 0x1E);
    gotoxy(1, 1);
    EXPECT_EQ(refresh(), "");
    put(10, 5, " ", 0x1E);
    gotoxy(1, 1);
    refresh();
    put(10, 5, " ", 0x14); // a blank shows only its background
    gotoxy(1, 1);
    textattr(0x1E);
    EXPECT_EQ(refresh(), "");
}

// The program waits for typing in its colour: that colour goes out with the frame before,
// so that the echo of the typed character is the character alone.
TEST_F(Render, AnEchoedCharacterIsOneByte)
{
    put(1, 3, "NAME: ", 0x07);
    textattr(0x74);
    std::string before = refresh();
    EXPECT_EQ(before.substr(before.size() - 8), "\x1b[31;47m");
    cprintf("J");
    EXPECT_EQ(refresh(), "J");
    cprintf("O");
    EXPECT_EQ(refresh(), "O");
}

TEST_F(Render, BlanksAreErasedWhereTheTerminalErasesInColour)
{
    struct erase_case {
        const char *name;
        int x, width;
        std::string sent; // blanks on blue at x of row 5, the cursor left at x
    };
    const std::vector<erase_case> cases = {
        {"to the end of the row", 20, 61, "\x1b[5;20H\x1b[44m\x1b[K"},
        {"a run inside the row", 20, 30, "\x1b[5;20H\x1b[44m\x1b[30X"},
        {"a few blanks are written", 20, 4, "\x1b[5;20H\x1b[44m    \x1b[4D"},
    };
    for (bool erases : {true, false})
        for (const auto &c : cases) {
            fresh();
            view.erase_in_colour = erases;
            put(c.x, 5, std::string(static_cast<size_t>(c.width), ' ').c_str(), 0x17);
            gotoxy(c.x, 5);
            std::string out = refresh();
            if (erases) {
                EXPECT_EQ(out, c.sent) << c.name;
            } else {
                EXPECT_EQ(out.find_first_of("KX"), std::string::npos) << c.name << ", no erasing";
            }
        }
}

TEST_F(Render, AScreenMostlyBlankIsClearedFirst)
{
    view.erase_in_colour = true;
    textattr(0x1F);
    clrscr();
    put(30, 12, "BYE", 0x1E);
    gotoxy(1, 1);
    textattr(0x1E);
    EXPECT_EQ(refresh(), HIDE + "\x1b[44m\x1b[2J\x1b[12;30H\x1b[93mBYE\x1b[H" + SHOW);
}

// On a terminal larger than the screen an erase to the end of a row or of the screen would
// paint the room outside it: runs are erased by length, and a clear is in its own colours.
TEST_F(Render, ALargerTerminalIsNotPaintedOutsideTheScreen)
{
    view.erase_in_colour = true;
    view.wider = true;
    put(20, 5, std::string(61, ' ').c_str(), 0x17);
    gotoxy(20, 5);
    EXPECT_EQ(refresh(), "\x1b[5;20H\x1b[44m\x1b[61X");
    view.wider = false;
    view.taller = true;
    render_invalidate(&state, view);
    std::string out = refresh();
    EXPECT_EQ(out.rfind(HIDE + "\x1b[0m\x1b[2J", 0), 0u);
    view.taller = false;
}

TEST_F(Render, DosColoursAsAnsi)
{
    struct colour_case {
        int attr;
        bool eight;
        const char *sgr;
    };
    const std::vector<colour_case> cases = {
        {0x07, false, "0;37;40"},  {0x01, false, "0;34;40"},   {0x04, false, "0;31;40"},
        {0x06, false, "0;33;40"},  {0x03, false, "0;36;40"},   {0x0E, false, "0;93;40"},
        {0x09, false, "0;94;40"},  {0x0C, false, "0;91;40"},   {0x08, false, "0;90;40"},
        {0x10, false, "0;30;44"},  {0x40, false, "0;30;41"},   {0x60, false, "0;30;43"},
        {0x30, false, "0;30;46"},  {0xCE, false, "0;93;41;5"}, {0x1E, true, "0;1;33;44"},
        {0x0F, true, "0;1;37;40"}, {0x07, true, "0;37;40"},    {0x9C, true, "0;1;31;44;5"},
    };
    for (const auto &c : cases) {
        std::string sgr;
        append_pen(sgr, -1, static_cast<unsigned char>(c.attr), c.eight);
        EXPECT_EQ(sgr, "\x1b[" + std::string(c.sgr) + "m") << "attribute " << c.attr;
    }
}

TEST_F(Render, CodePage437AsUtf8)
{
    const unsigned char cells[] = {201, 7, 205, 7, 130, 7, 0, 7, 219, 7, 1, 7, 127, 7, 255, 7};
    puttext(1, 3, 8, 3, cells);
    EXPECT_NE(refresh().find(
                  "\xe2\x95\x94\xe2\x95\x90\xc3\xa9 \xe2\x96\x88\xe2\x98\xba\xe2\x8c\x82\xc2\xa0"),
              std::string::npos);
}

// Outside UTF-8 every glyph is one printable byte of the set, never a control (C0, DEL, or
// C1, which xterm takes as controls in an eight-bit set), and the line-drawing set is
// entered only around the box pieces and always left again.
void expect_one_byte_a_cell(const std::string &frame, const char *label)
{
    std::string text;
    bool line_set = false;
    for (size_t i = 0; i < frame.size(); i++) {
        if (frame.compare(i, 3, "\x1b(0") == 0 || frame.compare(i, 3, "\x1b(B") == 0) {
            line_set = frame[i + 2] == '0';
            i += 2;
        } else if (frame[i] == '\x1b') {
            i = frame.find_first_of("HJKXABCDGmlhq", i + 2); // a move, a colour, the cursor
        } else if (frame[i] == '\n' || frame[i] == '\b' || frame[i] == '\r') {
            continue; // a move
        } else {
            auto b = static_cast<unsigned char>(frame[i]);
            EXPECT_TRUE((b >= 0x20 && b < 0x7F) || b >= 0xA0) << label << ": byte " << int(b);
            text += frame[i];
        }
    }
    EXPECT_FALSE(line_set) << label << ": the line-drawing set left on";
    EXPECT_EQ(text.size(), 256u) << label << ": one byte a cell";
}

TEST_F(Render, PlainAsciiInTheCLocale)
{
    const char *saved = getenv("LC_ALL");
    std::string was = saved != nullptr ? saved : "";
    setenv("LC_ALL", "C", 1);
    cp437_use_charset(&glyphs, cp437_locale_codeset(&glyphs));
    saved != nullptr ? setenv("LC_ALL", was.c_str(), 1) : unsetenv("LC_ALL");

    std::string frame = every_code();
    expect_one_byte_a_cell(frame, "C locale");
    for (unsigned char b : frame)
        EXPECT_LT(b, 0x80) << "C locale: byte " << int(b);
    // ╔═╗ ║ ▒ with ─ and ┼ from the line-drawing set; é, ½, █ and ☺ as plain characters
    const unsigned char row[] = {201, 7,   205, 7,   187, 7,   186, 7,   177, 7, 196,
                                 7,   197, 7,   130, 7,   171, 7,   219, 7,   1, 7};
    puttext(1, 8, 11, 8, row);
    gotoxy(1, 1);
    EXPECT_NE(refresh().find("\x1b(0lqkxaqn\x1b(Be?#o"), std::string::npos);
}

TEST_F(Render, EightBitSetsWhereTheyHaveTheGlyph)
{
    // CP1252 has ƒ and • at C1 places, KOI8-R its box pieces: neither may be sent
    for (const char *codeset : {"ISO-8859-1", "CP1252", "KOI8-R", "no such set"}) {
        fresh();
        cp437_use_charset(&glyphs, codeset);
        expect_one_byte_a_cell(every_code(), codeset);
    }
    fresh();
    cp437_use_charset(&glyphs, "ISO-8859-1");
    // é ½ £ ¶ Ç ± from the set itself; ╥ and ╙ as their single-line pieces; Γ plain
    const unsigned char row[] = {130, 7,   171, 7,   156, 7,   20, 7,   128,
                                 7,   241, 7,   210, 7,   211, 7,  226, 7};
    puttext(1, 8, 9, 8, row);
    gotoxy(1, 1);
    EXPECT_NE(refresh().find("\xe9\xbd\xa3\xb6\xc7\xb1\x1b(0wm\x1b(BG"), std::string::npos);
}

TEST_F(Render, CursorPlaceAndShape)
{
    window(10, 5, 30, 10);
    gotoxy(3, 2); // absolute 12, 6
    EXPECT_EQ(refresh(), "\x1b[6;12H");
    _setcursortype(CURSOR_HIDDEN);
    EXPECT_EQ(refresh(), HIDE);
    gotoxy(4, 3);
    EXPECT_EQ(refresh(), ""); // a hidden cursor is not moved
    _setcursortype(CURSOR_SOLID);
    EXPECT_EQ(refresh(), "\n\x1b[C\x1b[1 q" + SHOW);
    _setcursortype(CURSOR_NORMAL);
    EXPECT_EQ(refresh(), "\x1b[3 q");
    size_t length = 0;
    std::string restore(render_restore_sequence(&state, &length));
    EXPECT_EQ(restore.substr(0, length), "\x1b[7;13H\x1b[0m\x1b[0 q" + SHOW);
}

TEST_F(Render, A24RowTerminalDoesNotShowRow25)
{
    view.rows = 24;
    put(1, 25, "Z", 0x07);
    put(1, 24, "Y", 0x07);
    gotoxy(1, 1);
    std::string out = refresh();
    EXPECT_NE(out.find("\x1b[24HY"), std::string::npos);
    EXPECT_EQ(out.find("Z"), std::string::npos);
}

// After a resize or a return from a stop nothing of what the terminal shows is known: the
// screen is cleared and everything drawn, and the colour and the cursor set again.
TEST_F(Render, AfterAResizeEverythingIsDrawnAgain)
{
    const std::string cursor = "\x1b[H\x1b[3 q" + SHOW;
    render_invalidate(&state, view);
    std::string out = refresh();
    EXPECT_EQ(out.rfind(HIDE + "\x1b[0m\x1b[2J", 0), 0u);
    EXPECT_GE(out.size(), static_cast<size_t>(SCREEN_WIDTH * SCREEN_HEIGHT));
    EXPECT_EQ(out.substr(out.size() - cursor.size()), cursor);
    view.erase_in_colour = true; // the blank screen is one clear in its colour
    render_invalidate(&state, view);
    EXPECT_EQ(refresh(), "\x1b[0;37;40m\x1b[2J" + cursor);
}

} // namespace
