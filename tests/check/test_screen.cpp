// test_screen.cpp — the main screen cell by cell: the title banner, the check face with
// its shadow, the message bar and the balance indicator, and what each leaves in force.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "check_screen.h"
#include "check_start.h"
#include "screen_probe.h"

namespace {

// Each value is a text attribute byte, the background in the high four bits and the text colour in
// the low four: 0x1E is colour 14 on background 1. As unsigned char values they also serve as the
// fill byte of the attribute strings compared below.
enum : unsigned char {
    YELLOW_ON_BLUE = 0x1E,
    GREY_ON_BLUE = 0x17,
    BLACK_ON_GREY = 0x70,
    YELLOW_ON_RED = 0x4E,
};

// The window edges are absolute screen positions, but x and y count from the window's top left
// corner: cursor (49,4) in window (15,2)-(65,5) is column 63 of screen row 5.
struct state {
    int left, top, right, bottom, attribute, x, y;
    bool operator==(const state &) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it when a comparison fails;
// without it the report would show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const state &s)
{
    return os << "window (" << s.left << "," << s.top << ")-(" << s.right << "," << s.bottom
              << ") attr " << s.attribute << " cursor (" << s.x << "," << s.y << ")";
}

// The initializer is positional, so it must keep the member order of state, with right before
// bottom.
state console_state(void)
{
    text_info t;
    gettextinfo(&t);
    return {t.winleft, t.wintop, t.winright, t.winbottom, t.attribute, t.curx, t.cury};
}

// The screen as start-up leaves it before the title: light grey on blue.
class MainScreen : public testing::Test {
  protected:
    // The window and both colours must be set before clrscr, which clears only the current window
    // and in the current colours. The return address is a global, so it is emptied to keep one
    // test's lines out of the next test's check face. The date reads year, day, month: 17 March
    // 1992.
    void SetUp() override
    {
        console_headless();
        window(1, 1, 80, 25);
        textcolor(7);
        textbackground(1);
        clrscr();
        ret_address = addr{};
        console_set_today(date{1992, 17, 3});
        learn_today();
    }
};

TEST_F(MainScreen, TitleDrawsTheBannerAndTheVersionLineCentred)
{
    title();
    EXPECT_EQ(console_state(), (state{15, 2, 65, 5, GREY_ON_BLUE, 49, 4}));
    for (int y = 2; y <= 4; y++) {
        std::string row = console_row_text(y, 18, 62);
        EXPECT_NE(row.find_first_not_of(' '), std::string::npos) << y;
        // The loop variable must be unsigned: the box-drawing bytes 0xB3 to 0xDA would be negative
        // in a signed char and fail the range test.
        for (unsigned char ch : row)
            EXPECT_TRUE(ch == ' ' || (ch >= 0xB3 && ch <= 0xDA)) << "row " << y << " " << int(ch);
        EXPECT_EQ(attrs(y, 15, 65), std::string(51, YELLOW_ON_BLUE)) << y;
        EXPECT_EQ(console_row_text(y, 1, 14) + console_row_text(y, 66, 80), std::string(29, ' '));
    }
    // Seven letters with blank columns between them.
    auto blank_column = [](int x) {
        return console_row_text(2, x, x) == " " && console_row_text(3, x, x) == " " &&
               console_row_text(4, x, x) == " ";
    };
    int letters = 0;
    // A letter is counted where an inked column follows a blank one, so a letter with a blank
    // column inside it would count twice.
    for (int x = 18; x <= 62; x++)
        letters += !blank_column(x) && blank_column(x - 1);
    EXPECT_EQ(letters, 7);
    EXPECT_EQ(console_row_text(5, 15, 65), "   Version 2.1             Press ESCAPE to exit.   ");
    EXPECT_EQ(attrs(5, 18, 62), std::string(45, GREY_ON_BLUE));
    EXPECT_EQ(attrs(5, 15, 17) + attrs(5, 63, 65), std::string(6, YELLOW_ON_BLUE));
    EXPECT_EQ(attrs(1, 1, 80), std::string(80, GREY_ON_BLUE));
    EXPECT_EQ(attrs(6, 1, 80), std::string(80, GREY_ON_BLUE));
}

TEST_F(MainScreen, CheckFaceHasItsTextsItsShadowAndOneBlueCell)
{
    // The first and third lines end in a newline and the second has none. The expected face holds
    // no trace of the newline, and the third line, being only that, leaves its row blank.
    snprintf(ret_address.line1, sizeof ret_address.line1, "%s", "Jo Doe\n");
    snprintf(ret_address.line2, sizeof ret_address.line2, "%s", std::string(39, 'b').c_str());
    snprintf(ret_address.line3, sizeof ret_address.line3, "%s", "\n");
    title();
    draw_check();
    // The cursor rests just after the last text drawn: 64 characters from column 3 of row 12 end
    // at column 66.
    EXPECT_EQ(console_state(), (state{6, 6, 74, 18, BLACK_ON_GREY, 67, 12}));

    std::vector<std::string> face(13, std::string(69, ' '));
    // The face is cleared before its text colour is set: only the written cells are black
    // on grey, the rest keep the title's grey text colour, which shows the same.
    std::vector<std::string> colour(13, std::string(69, '\x77'));
    // Takes window positions counted from 1, as gotoxy does. Replacing as many cells as the text
    // has keeps each row 69 wide. The window starts at (6,6), so add 5 for the screen: x 58, y 2
    // is column 63, row 7.
    auto put = [&](int x, int y, const std::string &text) {
        face[y - 1].replace(x - 1, text.size(), text);
        colour[y - 1].replace(x - 1, text.size(), std::string(text.size(), BLACK_ON_GREY));
    };
    put(3, 2, "Jo Doe");
    put(3, 3, std::string(39, 'b'));
    put(58, 2, "_________");
    put(53, 4, "________  1992");
    put(3, 6, "Pay to the");
    put(3, 7, "Order of __________________________________          $ _________");
    put(3, 9, "_________________________________________________________DOLLARS");
    put(3, 12, "For _______________________       ______________________________");
    for (int y = 6; y <= 18; y++) {
        EXPECT_EQ(console_row_text(y, 6, 74), face[y - 6]) << "row " << y;
        EXPECT_EQ(attrs(y, 6, 74), colour[y - 6]) << "row " << y;
    }
    EXPECT_EQ(console_row_text(7, 63, 71), "_________");
    EXPECT_EQ(console_row_text(9, 68, 71), "1992");
    EXPECT_EQ(console_row_text(12, 61, 61), "$");

    // The shadow lies one cell right of and below the face, so it starts at row 7 and column 7,
    // and the cells at (75,6) and (6,19) stay outside it.
    for (int y = 7; y <= 19; y++)
        EXPECT_EQ(background(75, y), 0) << "shadow column, row " << y;
    for (int x = 7; x <= 75; x++)
        EXPECT_EQ(background(x, 19), 0) << "shadow row, column " << x;
    EXPECT_EQ(console_cell(6, 19).attr, GREY_ON_BLUE) << "under the face's lower left corner";
    EXPECT_EQ(background(75, 6), 1);
    for (int y = 6; y <= 20; y++) {
        EXPECT_EQ(background(5, y), 1) << y;
        EXPECT_EQ(background(76, y), 1) << y;
    }
    EXPECT_EQ(attrs(20, 1, 80), std::string(80, GREY_ON_BLUE));
}

TEST_F(MainScreen, CheckFaceClearsWhatWasInItsArea)
{
    window(1, 1, 80, 25);
    textattr(0x4E);
    for (int y = 6; y <= 19; y++) {
        gotoxy(1, y);
        cprintf("%s", std::string(80, '#').c_str());
    }
    draw_check();
    for (int y = 6; y <= 19; y++) {
        // Row 6 is checked only to column 74, because the shadow column starts a row lower and the
        // cell at column 75 keeps its old character.
        EXPECT_EQ(console_row_text(y, 6, y == 6 ? 74 : 75).find('#'), std::string::npos) << y;
        EXPECT_EQ(console_row_text(y, 1, 5), "#####") << y;
        EXPECT_EQ(console_row_text(y, 76, 80), "#####") << y;
    }
    EXPECT_EQ(console_row_text(6, 75, 75), "#") << "right of the face, above its shadow";
    // The fill had a red background, so draw_check itself must have painted this cell blue.
    EXPECT_EQ(background(6, 19), 1);
}

struct message_case {
    std::string words;
    int x, y; // where the text starts, absolute
};

TEST_F(MainScreen, MessageIsCentredOnTheBarOrStartsTopLeftWhenTooLong)
{
    // Centred text starts at column 40 minus half its length, rounded down: 20 characters start at
    // 30, and 71 at 5, filling the row. With 72 the text starts at the bar's top left and its Z
    // wraps to the second row. The case with percent signs shows that the words are not used as a
    // format.
    const std::vector<message_case> cases = {
        {" PLEASE ENTER PAYEE ", 30, 22},
        {"PLEASE INCLUDE DECIMAL POINT AND CENTS AMOUNT.", 17, 22},
        {"ENTER CHECK NUMBER FOR RECORDS (PRESS ENTER TO ACCEPT NUMBER SHOWING)", 6, 22},
        {"100% SURE %d", 34, 22},
        {std::string(70, 'x') + "Z", 5, 22},
        {std::string(71, 'y') + "Z", 5, 21},
        {"", 40, 22},
    };
    for (const auto &c : cases) {
        console_headless();
        window(1, 1, 80, 25);
        textbackground(1);
        clrscr();
        // The caller's colours differ from the bar's, so the red and yellow expected below can
        // come only from message.
        textattr(0x07);
        EXPECT_EQ(message(c.words.c_str()), 0);
        EXPECT_EQ(console_state(), (state{6, 6, 74, 19, YELLOW_ON_RED, 1, 1})) << c.words;
        std::vector<std::string> bar(3, std::string(71, ' '));
        for (size_t i = 0; i < c.words.size(); i++) {
            // Numbers the bar's cells row by row, 71 to a row, so that text running past a row's
            // end continues on the next. A start at (30,22) gives 25 + 71 = 96, which is row 1,
            // cell 25, counted from 0.
            size_t at = static_cast<size_t>(c.x - 5) + i + static_cast<size_t>(c.y - 21) * 71;
            bar[at / 71][at % 71] = c.words[i];
        }
        for (int y = 21; y <= 23; y++) {
            EXPECT_EQ(console_row_text(y, 5, 75), bar[y - 21]) << c.words << " row " << y;
            EXPECT_EQ(attrs(y, 5, 75), std::string(71, YELLOW_ON_RED)) << y;
        }
        if (!c.words.empty() && c.words.size() <= 71) {
            EXPECT_EQ(console_row_text(22, 40, 40)[0], c.words[c.words.size() / 2])
                << "the middle character on column 40: " << c.words;
        }
        for (int y = 22; y <= 24; y++)
            EXPECT_EQ(console_cell(76, y).attr >> 4, 0) << "shadow column, row " << y;
        for (int x = 6; x <= 76; x++)
            EXPECT_EQ(console_cell(x, 24).attr >> 4, 0) << "shadow row, column " << x;
        EXPECT_EQ(background(5, 24), 1);
        EXPECT_EQ(background(77, 22), 1);
        EXPECT_EQ(background(76, 21), 1);
    }
}

struct balance_case {
    money_cents balance; // cents
    std::string shown;
};

TEST_F(MainScreen, BalanceShowsItsSignAndRestoresTheCallersWindowAndColours)
{
    // Amounts between -99 and -1 need their sign written separately, since dividing them by 100
    // gives a plain 0; -1 also needs its cents padded to two digits.
    const std::vector<balance_case> cases = {
        {-2550, " Balance: $-25.50 "},
        {0, " Balance: $0.00 "},
        {-50, " Balance: $-0.50 "},
        {-1, " Balance: $-0.01 "},
        {5, " Balance: $0.05 "},
        {123450, " Balance: $1234.50 "},
        {20000001, " Balance: $200000.01 "},
        {-123450, " Balance: $-1234.50 "},
    };
    for (const auto &c : cases) {
        console_headless();
        window(6, 6, 74, 19);
        textattr(YELLOW_ON_RED);
        gotoxy(10, 3);
        print_balance(c.balance);
        // The window and colours come back but the cursor does not: it was at (10,3), and setting
        // a window moves it to (1,1).
        EXPECT_EQ(console_state(), (state{6, 6, 74, 19, YELLOW_ON_RED, 1, 1})) << c.shown;
        int end = 31 + static_cast<int>(c.shown.size());
        EXPECT_EQ(console_row_text(20, 32, end), c.shown);
        EXPECT_EQ(attrs(20, 32, end), std::string(c.shown.size(), BLACK_ON_GREY)) << c.shown;
        EXPECT_EQ(console_cell(end + 1, 20).attr, 0x07) << "the window is not cleared";
        EXPECT_EQ(attrs(21, 32, 52), std::string(21, 0x07)) << "the window is not cleared";
    }
}

TEST_F(MainScreen, ShorterBalanceLeavesTheEndOfTheLongerOneAndLongOnesWrap)
{
    print_balance(123450);
    print_balance(500);
    // The old text filled columns 32 to 50 and the new one covers 32 to 47, so the old cents, 50,
    // still show at columns 48 and 49.
    EXPECT_EQ(console_row_text(20, 32, 51), " Balance: $5.00 50  ");
    EXPECT_EQ(attrs(20, 32, 50), std::string(19, BLACK_ON_GREY));
    EXPECT_EQ(console_cell(51, 20).attr, GREY_ON_BLUE);

    // Overdrawn and back: the minus sign is written over like any other character.
    print_balance(-1050);
    EXPECT_EQ(console_row_text(20, 32, 51), " Balance: $-10.50   ");
    print_balance(500);
    EXPECT_EQ(console_row_text(20, 32, 51), " Balance: $5.00 0   ");

    // This text has 22 characters and the indicator's rows hold 21, columns 32 to 52, so only its
    // final blank falls on row 21.
    print_balance(100000000);
    EXPECT_EQ(console_row_text(20, 32, 52), " Balance: $1000000.00");
    EXPECT_EQ(console_row_text(21, 32, 33), "  ");
    EXPECT_EQ(console_cell(32, 21).attr, BLACK_ON_GREY) << "the trailing blank wraps";
    EXPECT_EQ(console_cell(33, 21).attr, GREY_ON_BLUE);
}

} // namespace
