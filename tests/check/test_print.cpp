// test_print.cpp — the check job as it reaches PRN, byte for byte, for the layouts and
// texts that change it; the booking; and what happens when the printer cannot take it.
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "print_fixture.h"

namespace {

using Print = PrintFolder;

const char *const forty_six = "FORTY-SIX AND 52/100 DOLLARS";

const char *const job_of_check_7 = "\033&l0L\033&l12D"
                                   "\033&a5R\033&a12CJan. 5    92"
                                   "\033&a12R\033&a10CX"
                                   "\033&a62C46.52"
                                   "\033&a17R\033&a5CFORTY-SIX AND 52/100 DOLLARS"
                                   "\033&a29R\033&a8C" // the empty memo keeps its position
                                   "\033E";

TEST_F(Print, KnownLayoutGivesTheWholeJobAndBooksTheCheck)
{
    enter("7", "46.52", forty_six);
    console_type(" ");
    EXPECT_EQ(print_check(&s), 0);
    EXPECT_EQ(slurp("PRN"), job_of_check_7);
    EXPECT_EQ(s.balance, 10000 - 4652);
    EXPECT_EQ(s.sub_total, 4652);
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
        printer_layout.date_row = c.row;
        printer_layout.date_col = c.col;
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
    printer_layout.num_row = 40;
    console_type(" ");
    ASSERT_EQ(print_check(&s), 0);
    EXPECT_EQ(slurp("PRN"), first + first);
    printer_layout.num_row = 65535;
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
    s.balance = 10;
    s.sub_total = 1234;
    enter("7", "46.52", forty_six);
    console_type(" x");
    EXPECT_EQ(print_check(&s), 1);
    EXPECT_EQ(s.balance, 10);
    EXPECT_EQ(s.sub_total, 1234);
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
    EXPECT_EQ(s.balance, 10000);
    EXPECT_EQ(s.sub_total, 0);
}

// Insert's second code is an R: it is part of the key, which cancels.
TEST_F(Print, AnExtendedKeyAtThePrinterPromptCancelsWhole)
{
    ASSERT_EQ(mkdir("PRN", 0755), 0);
    enter("7", "46.52", forty_six);
    console_type(std::string(" \0R", 3));
    EXPECT_EQ(print_check(&s), 1);
    EXPECT_THROW(getch(), keys_exhausted);
}

TEST_F(Print, AReasonTooLongForOneRowGoesOnTheNextBetweenWordsAndIsCutOnlyWhenTheBarIsFull)
{
    ASSERT_EQ(symlink("missing/PRN", "PRN"), 0); // ENOENT: its text is too long for a row
    enter("7", "46.52", forty_six);
    console_type(" n");
    EXPECT_EQ(print_check(&s), 1);
    EXPECT_EQ(console_row_text(21, 5, 75),
              " PRINTER NOT READY (No such file or directory). R = RETRY, OTHER KEY = ");
    EXPECT_EQ(console_row_text(22, 5, 75), std::string(32, ' ') + "CANCEL" + std::string(33, ' '));
    EXPECT_EQ(console_row_text(23, 5, 75), std::string(71, ' '));

    std::string words;
    for (int i = 0; i < 40; i++)
        words += "word" + std::to_string(i) + " ";
    failure_text(" PRINTER NOT READY (", words.c_str(), "). R = RETRY, OTHER KEY = CANCEL ");
    std::string bar =
        console_row_text(21, 5, 75) + console_row_text(22, 5, 75) + console_row_text(23, 5, 75);
    EXPECT_NE(bar.find(" PRINTER NOT READY (word0 word1 "), std::string::npos) << bar;
    EXPECT_NE(bar.find("...). R = RETRY, OTHER KEY = CANCEL "), std::string::npos) << bar;
    EXPECT_EQ(bar.find("word39"), std::string::npos) << bar;
    EXPECT_EQ(bar.find("word2..."), std::string::npos)
        << "cut at a word, and no sooner than needed";
    EXPECT_GT(bar.find("word25"), 0u) << bar;
}

// ---- a job cut off part-way ----

const char *const long_words = "ONE HUNDRED TWENTY-THREE AND 45/100 DOLLARS";
const std::string pitch = "\033(s10H", reset = "\033E";

TEST_F(Print, AJobCutOffIsRetriedOntoItsFragmentOrEndedWhenCancelled)
{
    const cut_off_case cases[] = {
        {"inside the first command", forty_six, "\033&l", 0, 'r', true, false},
        {"inside a column command", forty_six, "\033&a1", 0, 'r', true, false},
        {"inside the compressed words", long_words, "\033(s16.66H", 10, 'R', true, false},
        {"cancelled: the reset at once", forty_six, "\033&a1", 0, 'n', true, false},
        {"cancelled, the reset before the next job", forty_six, "\033&a1", 0, 'x', false, false},
        {"cancelled, the reset at the end of the run", forty_six, "\033&a1", 0, 'n', false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clear_prn();
        enter("7", "46.52", c.words);
        console_type(" ");
        ASSERT_EQ(print_check(&s), 0);
        std::string job = slurp("PRN");
        size_t cut = job.find(c.cut_after) + strlen(c.cut_after) + c.skip;
        ASSERT_LT(cut, job.size());
        std::string fragment = job.substr(0, cut);
        clear_prn();

        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            run_cut_off(s, cut, c);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        std::string expected;
        if (c.key == 'r' || c.key == 'R') {
            EXPECT_EQ(WEXITSTATUS(status), 0); // printed at the retry
            expected = fragment + pitch + job;
        } else if (c.then_end_run) {
            EXPECT_EQ(WEXITSTATUS(status), 1);
            expected = fragment + reset;
        } else {
            EXPECT_EQ(WEXITSTATUS(status), 1); // cancelled, then the next check printed
            expected = fragment + reset + job;
        }
        EXPECT_EQ(slurp("PRN"), expected);
    }
}

// PRN a pipe whose reader has stopped reading: the job waits for it, then the printer is
// reported as not ready; once the reader takes bytes again the retry is the job alone.
TEST_F(Print, APrinterThatTakesNothingIsNotReadyAfterItsPatience)
{
    ASSERT_EQ(mkfifo("PRN", 0600), 0);
    int reader = open("PRN", O_RDONLY | O_NONBLOCK);
    int stuffing = open("PRN", O_WRONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_GE(stuffing, 0);
    int size = fcntl(stuffing, F_SETPIPE_SZ, 4096);
    ASSERT_GT(size, 0);
    std::string full(static_cast<size_t>(size), 'x');
    ASSERT_EQ(write(stuffing, full.data(), full.size()), size);
    close(stuffing);

    int patience = printer_patience(300);
    enter("7", "46.52", forty_six);
    bool mended = false;
    auto began = std::chrono::steady_clock::now();
    console_on_key([&] { // the reader takes up again while the prompt waits
        if (console_row_text(22).find("PRINTER NOT READY") == std::string::npos || mended)
            return;
        mended = true;
        char drain[8192];
        EXPECT_EQ(read(reader, drain, sizeof drain), size);
    });
    console_type(" r");
    EXPECT_EQ(print_check(&s), 0);
    auto waited = std::chrono::steady_clock::now() - began;
    printer_patience(patience);
    EXPECT_TRUE(mended);
    EXPECT_GE(waited, std::chrono::milliseconds(300));
    EXPECT_LT(waited, std::chrono::seconds(10));

    char got[4096];
    ssize_t n = read(reader, got, sizeof got);
    ASSERT_GT(n, 0);
    EXPECT_EQ(std::string(got, static_cast<size_t>(n)), job_of_check_7); // none went out before
    close(reader);
}

// ---- what an earlier run left, and other sessions in the folder ----

void put(const char *path, const std::string &bytes)
{
    FILE *f = fopen(path, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// A run's first check, printed in a child (the run's end is the child's own); PRN then.
std::string first_check_of_a_run(session &s)
{
    pid_t child = fork();
    if (child == 0) {
        printer_watch(&s.printer);
        console_type(" ");
        _exit(print_check(&s));
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return slurp("PRN");
}

TEST_F(Print, AJobAnEarlierRunLeftWithoutItsEndIsEndedByTheFirstJob)
{
    const std::string fragment = std::string(job_of_check_7).substr(0, 40);
    const struct {
        const char *what;
        const char *prn;        // nullptr: none
        const char *unfinished; // PRN.unfinished, kept by the bridge's take
        bool reset;
    } cases[] = {
        {"no PRN", nullptr, nullptr, false},
        {"an empty PRN", "", nullptr, false},
        {"PRN ends with a whole job", job_of_check_7, nullptr, false},
        {"PRN ends inside a job", fragment.c_str(), nullptr, true},
        {"PRN ends inside a reset", "\033", nullptr, true},
        {"the bridge kept a fragment", nullptr, fragment.c_str(), true},
        {"the bridge kept a fragment, and PRN is empty", "", fragment.c_str(), true},
        {"the bridge kept a fragment that PRN ends", "\033(s10H\033E", fragment.c_str(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        unlink("PRN");
        unlink("PRN.unfinished");
        if (c.prn != nullptr)
            put("PRN", c.prn);
        if (c.unfinished != nullptr)
            put("PRN.unfinished", c.unfinished);
        enter("7", "46.52", forty_six);
        std::string before = c.prn != nullptr ? c.prn : "";
        EXPECT_EQ(first_check_of_a_run(s), before + (c.reset ? reset : "") + job_of_check_7);
    }
}

// Two sessions in one folder print at the same time: PRN is their jobs one after the other,
// each whole.
TEST_F(Print, TwoSessionsInOneFolderNeverInterleaveTheirJobs)
{
    const int checks = 1000;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int k = 0; k < 2; k++) {
        children[k] = fork();
        if (children[k] == 0) {
            close(go[1]);
            char none;
            (void)!read(go[0], &none, 1); // both start at once: when the pipe closes
            enter("7", "46.52", forty_six, "", k == 0 ? "ALPHA" : "OMEGA");
            for (int i = 0; i < checks; i++) {
                console_type(" ");
                if (print_check(&s) != 0)
                    _exit(1);
            }
            _exit(0);
        }
    }
    close(go[0]);
    close(go[1]);
    for (pid_t child : children) {
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string job = job_of_check_7, alpha = job, omega = job;
    alpha.replace(alpha.find("CX"), 2, "CALPHA");
    omega.replace(omega.find("CX"), 2, "COMEGA");
    const std::string prn = slurp("PRN");
    int seen[2] = {0, 0};
    for (size_t at = 0; at < prn.size();) {
        bool a = prn.compare(at, alpha.size(), alpha) == 0;
        bool o = prn.compare(at, omega.size(), omega) == 0;
        ASSERT_TRUE(a || o) << "a job broken at byte " << at;
        seen[a ? 0 : 1]++;
        at += a ? alpha.size() : omega.size();
    }
    EXPECT_EQ(seen[0], checks);
    EXPECT_EQ(seen[1], checks);
}

} // namespace
