// test_panel.cpp — the pop-up panel against the screen model: the opening and closing
// sweeps step by step, the two texts, the balance entry, the key wait and what the panel
// leaves behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "check_panel.h"
#include "screen_probe.h"

namespace {

using win = screen_window;

// What the screen looked like at one wait of the panel.
struct moment {
    win w;
    int shape;
    unsigned char attribute;
    screen_copy screen;
};

struct Panel : testing::Test {
    unsigned char before[SCREEN_WIDTH * SCREEN_HEIGHT * 2];
    std::vector<moment> waits;

    void SetUp() override
    {
        console_headless();
        waits.clear();
        // Every cell different from its neighbours, so that a cell put back in the wrong
        // place shows.
        for (int i = 0; i < SCREEN_WIDTH * SCREEN_HEIGHT; i++) {
            before[2 * i] = static_cast<unsigned char>('A' + i % 26);
            before[2 * i + 1] = static_cast<unsigned char>(0x10 + i % 0x6F);
        }
        puttext(1, 1, 80, 25, before);
        window(1, 1, 80, 25);
        console_on_delay([this](unsigned) {
            text_info t;
            gettextinfo(&t);
            waits.push_back(
                {current_window(), console_cursor_shape(), t.attribute, screen_copy::take()});
        });
    }

    static screen_cell at(const moment &m, int x, int y) { return m.screen.at(x, y); }

    static std::string row(const moment &m, int y, int from, int to)
    {
        return m.screen.row(y, from, to);
    }

    screen_cell original(int x, int y) const
    {
        int i = (y - 1) * SCREEN_WIDTH + (x - 1);
        return {before[2 * i], before[2 * i + 1]};
    }

    void expect_screen_restored() const
    {
        for (int y = 1; y <= SCREEN_HEIGHT; y++)
            for (int x = 1; x <= SCREEN_WIDTH; x++) {
                screen_cell c = console_cell(x, y), o = original(x, y);
                ASSERT_TRUE(c.ch == o.ch && c.attr == o.attr) << "cell " << x << "," << y;
            }
    }
};

// Geometry of the sweeps: one step per column from the centre to the left edge, the wait
// before each step, every step cleared in the panel's colours, the screen put back.
struct geometry {
    int left, top, right, bottom;
};

TEST_F(Panel, SweepsOpenAndCloseFromTheCentreAndPutTheScreenBack)
{
    const geometry cases[] = {
        {10, 12, 70, 15}, // the program's panel: 31 steps, centre 40
        {40, 5, 40, 9},   // left equal to right: a single one-column step
        {10, 12, 15, 15}, // odd width: the last step stops one column short of right
        {1, 1, 80, 25},   // the whole screen fits the save buffer
    };
    for (const geometry &g : cases) {
        SCOPED_TRACE(testing::Message()
                     << "panel " << g.left << "," << g.top << "-" << g.right << "," << g.bottom);
        SetUp();
        console_type("x");
        EXPECT_EQ(open_window(g.left, g.top, g.right, g.bottom, 15, 4, 1, 1), 0);

        int centre = g.left + (g.right - g.left) / 2;
        int steps = centre - g.left + 1;
        ASSERT_EQ(waits.size(), 2u * steps);
        std::vector<std::string> expected_events(2 * steps, "delay 10");
        EXPECT_EQ(console_events(), expected_events);

        // The wait comes first: at the first one nothing of the panel is drawn yet.
        EXPECT_EQ(waits[0].w, (win{1, 1, 80, 25}));
        EXPECT_EQ(at(waits[0], centre, g.top).ch, original(centre, g.top).ch);
        for (int k = 0; k + 1 < steps; k++) {
            const moment &m = waits[k + 1]; // seen at the wait before step k + 1
            EXPECT_EQ(m.w, (win{centre - k, g.top, centre + k, g.bottom})) << "step " << k;
            EXPECT_EQ(m.shape, CURSOR_HIDDEN);
            EXPECT_EQ(at(m, centre - k, g.bottom).ch, ' ');
            EXPECT_EQ(at(m, centre + k, g.bottom).attr, 0x4F);
            if (centre - k - 1 >= g.left) { // the next column is not cleared yet
                EXPECT_EQ(at(m, centre - k - 1, g.bottom).ch,
                          original(centre - k - 1, g.bottom).ch);
            }
        }
        win last{g.left, g.top, centre + (centre - g.left), g.bottom};
        EXPECT_EQ(waits[steps].w, last) << "the opening's last step, at the first closing wait";

        // A column right of the last step is saved and put back, never drawn on.
        for (int x = last.right + 1; x <= g.right; x++)
            for (const moment &m : waits)
                for (int y = g.top; y <= g.bottom; y++)
                    ASSERT_EQ(at(m, x, y).ch, original(x, y).ch) << x << "," << y;

        expect_screen_restored();
        EXPECT_EQ(current_window(), last);
        EXPECT_EQ(wherex(), 1);
        EXPECT_EQ(wherey(), 1);
        EXPECT_EQ(console_cursor_shape(), CURSOR_NORMAL);
        text_info t;
        gettextinfo(&t);
        EXPECT_EQ(t.attribute, 0x4F) << "the wipe's white on red stays";
    }
}

TEST_F(Panel, LoadTheCheckTextStandsOnTheMiddleRowsAndIsWipedFromTheCentre)
{
    console_type("x");
    open_window(10, 12, 70, 15, 15, 4, 1, 1);
    ASSERT_EQ(waits.size(), 62u);

    const moment &shown = waits[31]; // the text is up, the key has been read
    EXPECT_EQ(row(shown, 12, 10, 70), std::string(61, ' '));
    EXPECT_EQ(row(shown, 13, 10, 70),
              "  PLEASE CENTER CHECK FACE DOWN ON FEEDER TRAY, PUSH CHECK" + std::string(3, ' '));
    EXPECT_EQ(row(shown, 14, 10, 70),
              " IN TO ENGAGE ROLLERS, PRESS LOAD KEYS, THEN PRESS ANY KEY." + std::string(2, ' '));
    EXPECT_EQ(row(shown, 15, 10, 70), std::string(61, ' '));
    for (int x = 10; x <= 70; x++)
        ASSERT_EQ(at(shown, x, 13).attr, 0x4F) << x;

    // Before closing step 10 the wipe has cleared columns 31-49 and left the rest.
    const moment &wiping = waits[31 + 10];
    EXPECT_EQ(row(wiping, 13, 31, 49), std::string(19, ' '));
    EXPECT_EQ(row(wiping, 13, 12, 30), "PLEASE CENTER CHECK");
    EXPECT_EQ(row(wiping, 13, 50, 69), "R TRAY, PUSH CHECK  ");
    expect_screen_restored();
}

TEST_F(Panel, AnExtendedKeyClosesThePanelWhole)
{
    for (const char *key : {"\0;", "\0H", "\0\xFF"}) { // F1, an arrow, not in code page 437
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(key[1])));
        waits.clear();
        console_type(std::string(key, 2) + "q");
        EXPECT_EQ(open_window(10, 12, 70, 15, 15, 4, 1, 1), 0);
        EXPECT_EQ(waits.size(), 62u);
        EXPECT_EQ(getch(), 'q') << "its second code went with it";
    }
}

TEST_F(Panel, WithoutKeyWaitNoKeyIsRead)
{
    console_type("q");
    open_window(10, 12, 70, 15, 15, 4, 1, 0);
    EXPECT_EQ(getch(), 'q');
    expect_screen_restored();
}

// In the child that ends through exit: report what the screen was left as.
void report_screen_at_exit()
{
    text_info t;
    gettextinfo(&t);
    bool blank = screen_blank(0x07);
    fprintf(stderr, "window %d,%d-%d,%d attribute %02X shape %d blank %d\n", t.winleft, t.wintop,
            t.winright, t.winbottom, t.attribute, console_cursor_shape(), blank);
}

TEST_F(Panel, EscapeAtTheKeyWaitClearsTheScreenAndEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            console_headless();
            console_type("\033");
            atexit(report_screen_at_exit);
            open_window(10, 12, 70, 15, 15, 4, 1, 1);
        },
        testing::ExitedWithCode(1), "window 1,1-80,25 attribute 07 shape 2 blank 1");
}

TEST_F(Panel, BalancePromptAndEntryPlaces)
{
    // The keys run out inside the entry: the panel is up with its prompt.
    EXPECT_THROW(open_window(10, 12, 70, 15, 15, 4, 2, 0), keys_exhausted);
    EXPECT_EQ(console_row_text(13, 15, 65), "PLEASE ENTER THE BEGINNING BALANCE [Without commas]");
    EXPECT_EQ(console_row_text(13, 10, 14), "     ");
    EXPECT_EQ(console_cell(34, 14).ch, '$');
    EXPECT_EQ(console_cell(34, 14).attr, 0x4F);
    EXPECT_EQ(console_cursor_shape(), CURSOR_NORMAL);
    EXPECT_EQ(wherex() + 9, 35) << "the entry starts right after the dollar sign";
    EXPECT_EQ(wherey() + 11, 14);
}

TEST_F(Panel, BalanceIsTheNumberTheEntryBeginsWith)
{
    // Decimal only: no infinity, no "not a number", no hexadecimal, no exponent; in cents,
    // past two decimals rounded half away from zero.
    const struct {
        const char *typed;
        money_cents balance;
    } cases[] = {
        {"1,234.56", 100}, // stops at the comma the prompt warns about
        {"", 0},
        {"250", 25000},
        {"A250", 0},
        {"1234.56", 123456},
        {"12.5x", 1250},
        {"Info", 0},
        {"Nancy", 0},
        {"0x1A", 0},
        {"2e3", 200},
        {"-10.50", -1050},
        {"12.345", 1235},
        {"-12.345", -1235},
        {"200000.01", 20000001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        console_type(std::string(c.typed) + "\r");
        EXPECT_EQ(open_window(10, 12, 70, 15, 15, 4, 2, 0), c.balance);
        ASSERT_EQ(waits.size(), 62u);
        const moment &typed = waits[31];
        EXPECT_EQ(row(typed, 14, 35, 34 + static_cast<int>(strlen(c.typed))), c.typed);
        EXPECT_EQ(typed.shape, CURSOR_HIDDEN) << "hidden again after the entry";
        expect_screen_restored();
        EXPECT_EQ(console_cursor_shape(), CURSOR_NORMAL);
    }
}

} // namespace
