// test_print.cpp — the check job as it reaches PRN, byte for byte, for the layouts and
// texts that change it; the booking; and what happens when the printer cannot take it.
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "print_fixture.h"

namespace {

using Print = PrintFolder;

const char *const forty_six = "FORTY-SIX AND 52/100 DOLLARS";

TEST_F(Print, KnownLayoutGivesTheWholeJobAndBooksTheCheck)
{
    enter("7", "46.52", forty_six);
    console_type(" ");
    EXPECT_EQ(print_check(&s), 0);
    EXPECT_EQ(slurp("PRN"), "\033&l0L\033&l12D"
                            "\033&a5R\033&a12CJan. 5    92"
                            "\033&a12R\033&a10CX"
                            "\033&a62C46.52"
                            "\033&a17R\033&a5CFORTY-SIX AND 52/100 DOLLARS"
                            "\033&a29R\033&a8C" // the empty memo keeps its position
                            "\033E");
    EXPECT_EQ(s.balance, 100.00f - 46.52f);
    EXPECT_EQ(s.sub_total, 46.52f);
    EXPECT_EQ(console_row_text(20, 32, 48), " Balance: $53.48 ");
}

// Rows and columns are sent as the signed 16-bit value of what is stored; columns + 2.
TEST_F(Print, RowsAndColumnsAreSentAsSigned16BitValues)
{
    struct {
        uint16_t row, col;
        const char *sent;
    } cases[] = {
        {0, 0, "\033&a0R\033&a2C"},
        {5, 10, "\033&a5R\033&a12C"},
        {65535, 65535, "\033&a-1R\033&a1C"},
        {32767, 32766, "\033&a32767R\033&a-32768C"},
        {32768, 65534, "\033&a-32768R\033&a0C"},
    };
    enter("1", "1.00", "ONE AND 00/100 DOLLARS");
    for (const auto &c : cases) {
        clear_prn();
        date_row = c.row;
        date_col = c.col;
        console_type(" ");
        ASSERT_EQ(print_check(&s), 0);
        std::string start = std::string("\033&l0L\033&l12D") + c.sent + "Jan. 5    92\033&a12R";
        EXPECT_EQ(slurp("PRN").substr(0, start.size()), start);
    }
}

TEST_F(Print, TheNumberRowIsNeverSent)
{
    enter("7", "46.52", forty_six);
    console_type(" ");
    ASSERT_EQ(print_check(&s), 0);
    std::string first = slurp("PRN");
    num_row = 40;
    console_type(" ");
    ASSERT_EQ(print_check(&s), 0);
    EXPECT_EQ(slurp("PRN"), first + first);
    num_row = 65535;
    console_type(" ");
    ASSERT_EQ(print_check(&s), 0);
    EXPECT_EQ(slurp("PRN"), first + first + first);
}

TEST_F(Print, LongWordsAreCompressedFrom43Characters)
{
    struct {
        const char *words;
        const char *between; // from the words' column to the memo's row
    } cases[] = {
        {"FOUR HUNDRED FORTY-FOUR AND 44/100 DOLLARS",
         "\033&a5CFOUR HUNDRED FORTY-FOUR AND 44/100 DOLLARS\033&a29R"},
        {"ONE HUNDRED TWENTY-THREE AND 45/100 DOLLARS",
         "\033&a5C\033(s16.66HONE HUNDRED TWENTY-THREE AND 45/100 DOLLARS\033(s10H\033&a29R"},
    };
    ASSERT_EQ(strlen(cases[0].words), 42u);
    ASSERT_EQ(strlen(cases[1].words), 43u);
    for (const auto &c : cases) {
        clear_prn();
        enter("3", "444.44", c.words, "RENT MARCH");
        console_type(" ");
        ASSERT_EQ(print_check(&s), 0);
        std::string job = slurp("PRN");
        EXPECT_NE(job.find(std::string("\033&a17R") + c.between + "\033&a8CRENT MARCH\033E"),
                  std::string::npos)
            << job;
    }
}

TEST_F(Print, EscAtTheLoadPanelEndsWithStatus1AndSendsNothing)
{
    enter("7", "46.52", forty_six);
    EXPECT_EXIT(
        {
            console_type("\033");
            print_check(&s);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_FALSE(exists("PRN"));
    EXPECT_FALSE(exists("CHECK.LOG"));
}

// ---- a printer that cannot take the job ----

TEST_F(Print, CancelAfterAPrinterFailureUndoesTheBooking)
{
    ASSERT_EQ(mkdir("PRN", 0755), 0); // open fails: EISDIR
    s.balance = 0.1f;                 // not exact in binary: restored, not recomputed
    s.sub_total = 12.34f;
    enter("7", "46.52", forty_six);
    console_type(" x");
    EXPECT_EQ(print_check(&s), 1);
    EXPECT_EQ(s.balance, 0.1f);
    EXPECT_EQ(s.sub_total, 12.34f);
    EXPECT_EQ(console_row_text(20, 32, 47), " Balance: $0.10 ");
    EXPECT_EQ(bar_text(), "PRINTER NOT READY (Is a directory). R = RETRY, OTHER KEY = CANCEL");
    EXPECT_THROW(getch(), keys_exhausted); // the cancel key was the last one read
    EXPECT_EQ(s.check_counter, 0);

    // The printer is opened afresh for the next job, which is then the only one in PRN.
    ASSERT_EQ(rmdir("PRN"), 0);
    console_type(" ");
    EXPECT_EQ(print_check(&s), 0);
    EXPECT_EQ(slurp("PRN").substr(0, 28), "\033&l0L\033&l12D\033&a5R\033&a12CJan. 5");
    EXPECT_EQ(slurp("PRN").rfind("\033&l0L"), 0u);
}

TEST_F(Print, RetryAsksAgainWhileThePrinterStillFails)
{
    ASSERT_EQ(mkdir("PRN", 0755), 0);
    enter("7", "46.52", forty_six);
    console_type(" Rr\033"); // ESC here is just another key: cancel
    EXPECT_EQ(print_check(&s), 1);
    EXPECT_THROW(getch(), keys_exhausted); // three prompts took R, r and ESC
    EXPECT_EQ(s.balance, 100.00f);
    EXPECT_EQ(s.sub_total, 0.0f);
}

TEST_F(Print, ALongReasonIsCutToKeepThePromptOnOneRow)
{
    ASSERT_EQ(symlink("missing/PRN", "PRN"), 0); // ENOENT: its text is too long for the bar
    enter("7", "46.52", forty_six);
    console_type(" n");
    EXPECT_EQ(print_check(&s), 1);
    // 71 characters: the whole width of the bar, nothing wrapped to its last row
    EXPECT_EQ(console_row_text(22, 5, 75),
              " PRINTER NOT READY (No such file or...). R = RETRY, OTHER KEY = CANCEL ");
    EXPECT_EQ(console_row_text(23, 5, 75), std::string(71, ' '));
}

// A job cut off after its first bytes: PRN (a file allowed 30 bytes) holds a fragment.
// The next job must begin with a reset that ends it, or the two would print as one page.
// In a child, where the file size limit cannot touch other tests.
[[noreturn]] void print_after_a_cut_off_job(session &s, const char *words)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = {30, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &small);
    console_type(" n"); // load, then cancel at the printer prompt
    int cancelled = print_check(&s);
    std::string fragment = slurp("PRN");

    small.rlim_cur = RLIM_INFINITY; // the disk has room again
    setrlimit(RLIMIT_FSIZE, &small);
    console_type(" ");
    int printed = print_check(&s);
    std::string after = slurp("PRN").substr(fragment.size());
    bool ok = cancelled == 1 && printed == 0 && fragment.size() == 30 &&
              after.rfind("\033E\033&l0L\033&l12D\033&a5R\033&a12C", 0) == 0 &&
              after.find(words) != std::string::npos;
    exit(ok ? 0 : 1);
}

TEST_F(Print, AJobCutOffHalfwayIsEndedBeforeTheNextOne)
{
    enter("7", "46.52", forty_six);
    EXPECT_EXIT(print_after_a_cut_off_job(s, forty_six), testing::ExitedWithCode(0), "");
}

} // namespace
