// test_start.cpp — the start of a run: the layout read or the not-configured notice, the
// month name and the return address, read from RETURN.ADR or typed at the first-use prompt.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "check_start.h"
#include "screen_probe.h"
#include "test_support.h"

namespace {

// Sets every position to 0. The zeros expected after a short or broken file are these, left in
// place because the scan did not reach them.
void clear_layout(void) { printer_layout = check_layout{}; }

// Every test runs headless in a fresh folder of its own, with the start-up records empty.
class StartUp : public InFreshFolder {
  protected:
    // The base class goes first, since the tests write their files into the folder it prepares.
    // The rest empties global records that an earlier test in the same process may have filled.
    void SetUp() override
    {
        InFreshFolder::SetUp();
        clear_layout();
        ret_address = addr{};
        month_word[0] = '\0';
    }
};

TEST_F(StartUp, WithoutAReadableLayoutFileTheNoticeIsPrintedAndTheRunEndsWithZero)
{
    // A folder opens and reads as nothing: as good as no file.
    const std::vector<std::pair<const char *, void (*)(void)>> places = {
        {"no file", [] {}},
        {"a folder of that name", [] { std::filesystem::create_directory("VELDRAN.CFG"); }},
        {"a link to a folder",
         [] {
             std::filesystem::create_directory("elsewhere");
             std::filesystem::create_directory_symlink("elsewhere", "VELDRAN.CFG");
         }},
    };
    for (const auto &[what, make] : places) {
        SCOPED_TRACE(what);
        // Clears away what the case before put there. For a link this removes the link itself and
        // not the folder it points to, which no later case needs.
        std::filesystem::remove_all("VELDRAN.CFG");
        make();
        // The block runs in a child process, so neither the redirected stdout nor the exit reaches
        // the test itself. Codes 99 and 98 tell a failed redirection and a start-up that carried
        // on from the expected 0.
        EXPECT_EXIT(
            {
                if (freopen("NOTICE.OUT", "w", stdout) == nullptr)
                    _exit(99);
                start_up();
                _exit(98); // start-up went on without its file
            },
            testing::ExitedWithCode(0), "");
        // Read by the parent after the child has ended. The text is complete only if the run ended
        // in a way that flushes stdout.
        EXPECT_EQ(slurp("NOTICE.OUT"), "\n\n\n\n\n\tYou have not configured the program yet!\n"
                                       "\tPlease do so by following the instructions contained\n"
                                       "\tin the README.VLN file.\n\n");
    }
}

TEST_F(StartUp, MonthNamesAndOutOfRangeMonthsLeaveTheNameAsItWas)
{
    // SetUp() has emptied the name, so an empty string here means that month 0 wrote nothing.
    convert_month(0);
    EXPECT_STREQ(month_word, "");
    convert_month(13);
    EXPECT_STREQ(month_word, "");
    const std::vector<std::pair<int, const char *>> names = {
        {1, "Jan."}, {2, "Feb."}, {3, "March"}, {4, "April"}, {5, "May"},   {6, "June"},
        {7, "July"}, {8, "Aug."}, {9, "Sept."}, {10, "Oct."}, {11, "Nov."}, {12, "Dec."}};
    for (const auto &[month, name] : names) {
        EXPECT_EQ(convert_month(month), 0);
        EXPECT_STREQ(month_word, name) << month;
    }
    // The loop ended with December, so that name must survive the out-of-range months on both
    // sides.
    convert_month(13);
    EXPECT_STREQ(month_word, "Dec.");
    convert_month(-1);
    EXPECT_STREQ(month_word, "Dec.");
}

// Lengths around the limit of 39 characters to a line: 38 leave room for the line end, 39 leave
// none, and the third has five more characters that must move to the next line.
const std::string chars38(38, 'a');
const std::string chars39(39, 'b');
const std::string chars45 = std::string(39, 'c') + "tail!";

struct address_case {
    const char *what;
    std::string file;
    std::string line1, line2, line3;
};

TEST_F(StartUp, ReturnAddressFileIsReadInLinesOfAtMost39WithoutTouchingTheScreen)
{
    const std::vector<address_case> cases = {
        {"38 characters", chars38 + "\r\nB\r\nC\r\n", chars38 + "\n", "B\n", "C\n"},
        {"39 characters", chars39 + "\r\nB\r\nC\r\n", chars39, "\n", "B\n"},
        {"45 characters", chars45 + "\r\nB\r\nC\r\n", chars45.substr(0, 39), "tail!\n", "B\n"},
        {"empty file", "", "", "", ""},
        {"one line", "Jo Doe\r\n", "Jo Doe\n", "", ""},
        {"no last line end, Ctrl-Z",
         "A\r\nB\r\nC\x1a"
         "junk\r\n",
         "A\n", "B\n", "C"},
    };
    for (const auto &c : cases) {
        ret_address = addr{};
        spill("RETURN.ADR", c.file);
        EXPECT_EQ(get_address(), 0) << c.what; // no keys: a prompt would throw
        EXPECT_EQ(ret_address.line1, c.line1) << c.what;
        EXPECT_EQ(ret_address.line2, c.line2) << c.what;
        EXPECT_EQ(ret_address.line3, c.line3) << c.what;
        EXPECT_EQ(slurp("RETURN.ADR"), c.file) << c.what; // read, never rewritten
    }
    for (int y = 1; y <= SCREEN_HEIGHT; y++)
        EXPECT_EQ(console_row_text(y), std::string(SCREEN_WIDTH, ' ')) << y;
}

// A screen like start-up's: blue, with a marked cell under the prompt's panel.
void blue_screen(void)
{
    // The whole screen has to be the window before clrscr(), which clears only the current window;
    // an earlier case leaves the panel's window in force.
    whole_window();
    textcolor(7);
    textbackground(1);
    clrscr();
    gotoxy(40, 12);
    cprintf("#");
}

struct typing_case {
    const char *what;
    std::string keys; // the lines as typed, each ended with Enter
    std::string line1, line2, line3;
};

TEST_F(StartUp, FirstUseAsksForTheAddressSplitsLongLinesAndSavesThem)
{
    const std::vector<typing_case> cases = {
        {"38 characters", chars38 + "\rSome St\rTown\r", chars38 + "\n", "Some St\n", "Town\n"},
        {"39 characters", chars39 + "\rTown\r", chars39, "\n", "Town\n"},
        {"45 characters", chars45 + "\rTown\r", chars45.substr(0, 39), "tail!\n", "Town\n"},
        {"edited with Backspace", "Jo Dx\bo\r\r\r", "Jo Do\n", "\n", "\n"},
    };
    for (const auto &c : cases) {
        console_headless();
        ret_address = addr{};
        // Without this the file saved by the previous case would be read and no prompt would
        // appear.
        unlink("RETURN.ADR");
        blue_screen();
        // Room for columns 10 to 70 and rows 10 to 15, 61 by 6 cells, with one byte for the
        // character and one for its attribute. The marked cell at 40,12 lies inside, so a panel
        // that merely cleared its area would not match.
        std::vector<unsigned char> before(61 * 6 * 2);
        gettext(10, 10, 70, 15, before.data());
        // The closing x answers the key wait after the third line.
        console_type(c.keys + "x");
        EXPECT_EQ(get_address(), 0) << c.what;
        EXPECT_EQ(ret_address.line1, c.line1) << c.what;
        EXPECT_EQ(ret_address.line2, c.line2) << c.what;
        EXPECT_EQ(ret_address.line3, c.line3) << c.what;
        // Gives a stored line as it stands in the file: with a DOS line end if it has a line end,
        // unchanged if it was filled to 39. It needs a non-empty line, which every case supplies.
        // A full first line and the lone line end after it thus join into one line on disk.
        auto crlf = [](std::string s) {
            return s.back() == '\n' ? s.substr(0, s.size() - 1) + "\r\n" : s;
        };
        EXPECT_EQ(slurp("RETURN.ADR"), crlf(c.line1) + crlf(c.line2) + crlf(c.line3)) << c.what;
        std::vector<unsigned char> after(before.size());
        gettext(10, 10, 70, 15, after.data());
        EXPECT_EQ(after, before) << c.what << ": the panel's rectangle is given back";
        // The picture is restored but the window is not: it remains the panel's, so a caller must
        // set its own before drawing.
        text_info t;
        gettextinfo(&t);
        EXPECT_EQ(t.winleft, 10);
        EXPECT_EQ(t.wintop, 10);
        EXPECT_EQ(t.winright, 70);
        EXPECT_EQ(t.winbottom, 15);
    }
}

TEST_F(StartUp, FirstUsePanelShowsThePromptTheTypingAndTheKeyWait)
{
    blue_screen();
    // No key is supplied for the final wait, so the exception leaves get_address() with the panel
    // still on the screen, where it can be examined.
    console_type("Jo Doe\r1 Main St\rSpringfield\r");
    EXPECT_THROW(get_address(), keys_exhausted); // stopped at the key wait
    // The panel's top row stays blank when the address was saved; it is the row that carries the
    // message when saving fails.
    EXPECT_EQ(console_row_text(10, 10, 70), std::string(61, ' '));
    const std::string prompt = "Please enter your name and address on three lines.";
    EXPECT_EQ(console_row_text(11, 10, 70), "    " + prompt + std::string(57 - prompt.size(), ' '));
    EXPECT_EQ(attrs(11, 10, 70), std::string(61, '\x4F'));
    // Each typing field is 41 cells wide, columns 20 to 60, in white on black, with ten cells of
    // the red panel on either side.
    EXPECT_EQ(console_row_text(12, 20, 60), "Jo Doe" + std::string(35, ' '));
    EXPECT_EQ(console_row_text(13, 20, 60), "1 Main St" + std::string(32, ' '));
    EXPECT_EQ(console_row_text(14, 20, 60), "Springfield" + std::string(30, ' '));
    for (int y = 12; y <= 14; y++) {
        EXPECT_EQ(attrs(y, 20, 60), std::string(41, '\x0F')) << y;
        EXPECT_EQ(attrs(y, 10, 19), std::string(10, '\x4F')) << y;
        EXPECT_EQ(attrs(y, 61, 70), std::string(10, '\x4F')) << y;
    }
    const std::string thanks = "Thank you.  Press any key . . .";
    EXPECT_EQ(console_row_text(15, 10, 70),
              "         " + thanks + std::string(52 - thanks.size(), ' '));
    EXPECT_EQ(attrs(15, 10, 70), std::string(61, '\x4F'));
    EXPECT_EQ(console_row_text(9, 10, 70), std::string(61, ' '));
    EXPECT_EQ(attrs(9, 10, 70), std::string(61, '\x17')) << "nothing above the panel";
    EXPECT_EQ(attrs(16, 10, 70), std::string(61, '\x17')) << "nothing below the panel";
    // The file is already complete while the panel still waits for its key, so ending the run at
    // that point does not lose the address.
    EXPECT_EQ(slurp("RETURN.ADR"), "Jo Doe\r\n1 Main St\r\nSpringfield\r\n");
}

TEST_F(StartUp, TheKeyWaitAfterTheAddressTakesAnExtendedKeyWhole)
{
    blue_screen();
    console_type("Jo Doe\r1 Main St\rSpringfield\r" + std::string("\0H", 2)); // an arrow
    EXPECT_EQ(get_address(), 0);
    EXPECT_THROW(getch(), keys_exhausted) << "its second code went with it";
}

// Each place makes both reading and creating the file fail, so the prompt appears and the save is
// then refused. Both address and panel are examined at the key wait, before the panel is taken
// away.
TEST_F(StartUp, AddressThatCannotBeSavedIsKeptForTheRunAndThePanelSaysSo)
{
    // Neither read nor created, even as root: a link into a folder that does not exist,
    // and a folder of that name, which is no address either.
    const std::vector<std::pair<const char *, void (*)(void)>> places = {
        {"dangling link", [] { ASSERT_EQ(symlink("no-such-folder/RETURN.ADR", "RETURN.ADR"), 0); }},
        {"folder", [] { ASSERT_TRUE(std::filesystem::create_directory("RETURN.ADR")); }},
    };
    for (const auto &[what, make] : places) {
        SCOPED_TRACE(what);
        console_headless();
        ret_address = addr{};
        std::filesystem::remove_all("RETURN.ADR");
        make();
        blue_screen();
        console_type("Jo Doe\r1 Main St\rSpringfield\r");
        EXPECT_THROW(get_address(), keys_exhausted);
        EXPECT_EQ(console_row_text(10, 10, 70),
                  " Could not save RETURN.ADR: address kept for this run only.  ");
        EXPECT_EQ(attrs(10, 10, 70), std::string(61, '\x4F'));
        EXPECT_NE(console_row_text(15, 10, 70).find("Thank you.  Press any key . . ."),
                  std::string::npos);
        EXPECT_STREQ(ret_address.line3, "Springfield\n");
    }

    // The folder from the last case is still in the way, so the save fails again. This time the
    // wait gets its key: the result is 0 all the same and the address stays in memory.
    console_headless();
    ret_address = addr{};
    blue_screen();
    console_type("Jo Doe\r1 Main St\rSpringfield\rx");
    EXPECT_EQ(get_address(), 0);
    EXPECT_STREQ(ret_address.line1, "Jo Doe\n");
    EXPECT_STREQ(ret_address.line2, "1 Main St\n");
    EXPECT_STREQ(ret_address.line3, "Springfield\n");
    EXPECT_EQ(console_row_text(10, 10, 70), std::string(61, ' ')) << "the panel is gone";
}

// Ctrl-C at the address prompt, or the end of input on an empty line, ends the run as
// SIGINT does. Here the signal's handler looks at the screen it ends on: cleared to light
// grey on black, with the normal cursor.
void screen_at_the_interrupt(int)
{
    // The verdict has to travel as an exit status because this runs in a child process. Ending
    // here with _exit() also keeps the handler from returning into the prompt.
    _exit(screen_blank(0x07) && console_cursor_shape() == CURSOR_NORMAL ? 0 : 1);
}

TEST_F(StartUp, CtrlCOrEndOfInputAtTheAddressPromptEndsTheRunAsAnInterrupt)
{
    // In this style the child starts the test program anew and runs this test up to the block in
    // question, instead of carrying on from a copy of the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::vector<std::pair<const char *, std::string>> cases = {
        {"Ctrl-C on the first line", "\x03"},
        {"Ctrl-C in the middle of the third", "Jo Doe\r1 Main St\rSpring\x03"},
        {"Ctrl-D on an empty line", "Jo Doe\r\x04"},
        {"Ctrl-D after text is no end", "Jo\x04 Doe\r1 Main St\r\x04"},
    };
    for (const auto &[what, keys] : cases) {
        SCOPED_TRACE(what);
        blue_screen();
        // SIGINT has its default action here, so the child must die of the signal itself. The keys
        // added after the interrupt give a prompt that ignored it something to go on with.
        EXPECT_EXIT(
            {
                console_type(keys + "Springfield\rx");
                get_address();
                _exit(98); // the prompt went on
            },
            testing::KilledBySignal(SIGINT), "");
        // The same keys again, now with a handler in place, because a process killed by the signal
        // could not report what its screen looked like.
        EXPECT_EXIT(
            {
                signal(SIGINT, screen_at_the_interrupt);
                console_type(keys);
                get_address();
                _exit(98);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_FALSE(std::filesystem::exists("RETURN.ADR"));
    }
    // Text before a Ctrl-D stays in the line.
    console_type("Jo\x04 Doe\r1 Main St\rSpringfield\rx");
    EXPECT_EQ(get_address(), 0);
    EXPECT_STREQ(ret_address.line1, "Jo Doe\n");
}

// Types an address where a file may grow to 4 bytes only: the file opens, the address
// does not fit. Ends with 0 when the address is kept, the panel tells, and nothing of
// the file stays behind for the next run to read.
[[noreturn]] void save_address_on_a_full_disk(void)
{
    // By default this signal kills a process that writes past its file size limit. Ignored, it
    // lets the write fail with an error that get_address() can notice.
    signal(SIGXFSZ, SIG_IGN);
    // Both the soft and the hard limit are 4 bytes, while the first line alone needs 8 with its
    // line end. An ordinary process cannot raise a hard limit again, so this belongs in a child
    // process.
    struct rlimit small = {4, 4};
    setrlimit(RLIMIT_FSIZE, &small);
    console_type("Jo Doe\r1 Main St\rSpringfield\r");
    try {
        get_address();
    } catch (const keys_exhausted &) {
        // stopped at the key wait, with the panel still showing
    }
    bool kept = strcmp(ret_address.line1, "Jo Doe\n") == 0;
    bool told = console_row_text(10, 10, 70).find("Could not save") != std::string::npos;
    // Status 0 needs all three conditions. A fragment left behind would be found by the next run
    // and taken for the address, so the file must be gone and not merely short.
    exit(kept && told && access("RETURN.ADR", F_OK) != 0 ? 0 : 1);
}

TEST_F(StartUp, AddressThatDoesNotReachTheDiskLeavesNoFileBehind)
{
    blue_screen();
    EXPECT_EXIT(save_address_on_a_full_disk(), testing::ExitedWithCode(0), "");
}

TEST_F(StartUp, StartUpLeavesTheCheckFaceWindowInBlackOnLightGrey)
{
    // All ten positions and a return address are present, so start-up neither stops at the notice
    // nor waits for typing. The second number is the date's column, checked as 10 below.
    spill("VELDRAN.CFG", "5 10 8 12 8 60 11 3 18 5");
    spill("RETURN.ADR", "Jo Doe\r\n");
    start_up();
    text_info t{};
    gettextinfo(&t);
    EXPECT_EQ(std::vector<int>({t.winleft, t.wintop, t.winright, t.winbottom}),
              std::vector<int>({6, 6, 74, 18}));
    EXPECT_EQ(t.attribute, 0x70);
    EXPECT_EQ(printer_layout.date_col, 10);
    // The address begins at position 3,2 of the face's window, whose corner is at 6,6, and so at
    // screen column 8, row 7.
    EXPECT_EQ(console_row_text(7, 8, 13), "Jo Doe");
}

} // namespace
