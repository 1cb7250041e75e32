// log_test_void.cpp — voids: the CHECK.VOID line in code page 437, a number voided twice
// refused, a spoiled blank allowed and told, a reason that code page 437 cannot hold, the
// line whole or not at all under a file-size limit, a void applied to the last line of
// its number, today one day for the whole run, and the options that go with a void or
// with Positive Pay.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "log_options.h"
#include "log_test_lines.h"
#include "log_test_runs.h"
#include "log_today.h"
#include "log_void.h"
#include "test_files.h"

namespace {

// Each test in a folder of its own, with a log of checks 103 and 104.
class Void : public ::testing::Test {
  protected:
    void SetUp() override
    {
        char name[] = "/tmp/veldran-void-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // Taken before the move, for TearDown to go back to; the relative names in the tests rely
        // on the working folder in between.
        home = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        std::ofstream("CHECK.LOG", std::ios::binary)
            << line_of("103", "12/23     26", "CAFE", "46.52", "") +
                   line_of("104", "12/24     26", "SHOP", "12.00", "");
    }
    void TearDown() override
    {
        // Out of the folder before it is deleted: the working folder belongs to the whole process,
        // and the next test's SetUp asks for it.
        std::filesystem::current_path(home);
        std::filesystem::remove_all(folder);
    }
    // {"103", "--reason", "X"} runs as --void 103 --reason X CHECK.LOG, so the check number must
    // come first in args. The log is named as a file, hence no "-" is added.
    result void_check(std::vector<std::string> args)
    {
        args.insert(args.begin(), "--void");
        args.push_back("CHECK.LOG");
        return run(args, "", false);
    }
    std::string folder;
    std::filesystem::path home;
};

TEST_F(Void, AVoidIsOneLineInCodePage437AndASecondOfTheNumberIsRefused)
{
    result r = void_check({"103", "--date", "2026-12-23", "--reason", "SPOILED É"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "veldran-log: check 103 voided on 2026-12-23 in CHECK.VOID\n");
    // The number padded to 8 characters, a blank, the 10 of the date, a blank, then the reason,
    // whose É is the single byte 0x90.
    const std::string line = "103      2026-12-23 SPOILED \x90\r\n";
    EXPECT_EQ(slurp("CHECK.VOID"), line);

    r = void_check({"103", "--reason", "AGAIN"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "veldran-log: check 103 is voided already (CHECK.VOID:1); nothing written\n");
    EXPECT_EQ(slurp("CHECK.VOID"), line);

    r = void_check({"110", "--date", "2026-12-20"});
    EXPECT_EQ(r.status, 0) << "a spoiled blank may be voided";
    EXPECT_EQ(r.err.rfind("veldran-log: CHECK.LOG has no check 110: its void is kept for a "
                          "spoiled blank\n",
                          0),
              0u)
        << r.err;
    EXPECT_EQ(slurp("CHECK.VOID"), line + "110      2026-12-20 \r\n");
}

// Today is one day for the whole run, wherever it is asked for: the void's day, a DATE
// given as "today" and the day a Positive Pay file is made.
TEST_F(Void, TodayIsTheDayTheRunIsGivenWhereverItIsAskedFor)
{
    struct today_case {
        log_day today;
        const char *void_line, *pay_header, *counts;
    };
    const today_case cases[] = {
        {{2026, 12, 24}, "104      2026-12-24 \r\n", "H261224\r\n", "1 outside the dates"},
        {{2027, 1, 4}, "104      2027-01-04 \r\n", "H270104\r\n", "2 outside the dates"},
    };
    std::ofstream("HEADER.LAYOUT") << "form fixed\ndate YYMMDD\namount point\nissue I\n"
                                      "void V\nheader text:H 1\nheader date 6\n"
                                      "field flag 1\nfield number 6 zero right\n";
    for (const today_case &c : cases) {
        log_today_set(&c.today);
        std::filesystem::remove("CHECK.VOID");
        EXPECT_EQ(void_check({"104"}).status, 0);
        EXPECT_EQ(slurp("CHECK.VOID"), c.void_line);
        result r =
            run({"--positive-pay", "--bank-account", "1", "--layout", "HEADER.LAYOUT", "CHECK.LOG"},
                "", false);
        EXPECT_EQ(r.out.rfind(c.pay_header, 0), 0u) << r.out << r.err;
        r = run({"--until", "today", "--since", "today", "CHECK.LOG"}, "", false);
        EXPECT_NE(r.err.find(c.counts), std::string::npos) << r.err;
    }
    log_today_set(nullptr);
}

TEST_F(Void, AReasonThatCodePage437CannotHoldIsRefusedAndNothingWritten)
{
    for (const char *reason :
         {"PAID IN €", "TAB\tHERE", "FORTY-ONE CHARACTERS ARE ONE TOO MANY!!!!"}) {
        result r = void_check({"104", "--reason", reason});
        EXPECT_EQ(r.status, 2) << reason;
        EXPECT_EQ(r.err, std::string("veldran-log: '--reason' takes at most 40 characters that "
                                     "code page 437 has, not '") +
                             reason + "'\n" + log_program.synopsis);
        EXPECT_FALSE(std::filesystem::exists("CHECK.VOID")) << reason;
    }
    EXPECT_EQ(void_check({"104", "--reason", std::string(40, 'R')}).status, 0);
}

// In a child, so that the limit touches no other test: the void under a file-size limit,
// with SIGXFSZ at its default action as a shell leaves it: the register ignores it itself.
[[noreturn]] void void_on_a_full_disk(size_t limit)
{
    signal(SIGXFSZ, SIG_DFL);
    struct rlimit rl = {limit, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &rl);
    result r =
        run({"--void", "104", "--date", "2026-12-24", "--reason", "LOST IN THE MAIL", "CHECK.LOG"},
            "", false);
    rl.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &rl);
    std::ofstream("TOLD") << r.err;
    _exit(r.status);
}

// At every byte of the line, after whole lines and after a void that a crash tore off: the
// torn line gets its end first, and that is taken back with the rest.
TEST_F(Void, AVoidGoesInWholeOrNotAtAllUnderAFileSizeLimitAtEveryByte)
{
    // Room for the messages (the limit is the process's), not always for the line.
    const std::string whole = "101      2026-12-21 SPOILED\r\n102      2026-12-22 SPOILED\r\n"
                              "103      2026-12-23 SPOILED\r\n";
    for (const std::string &old : {whole, whole.substr(0, whole.size() - 6)}) {
        const std::string line = "104      2026-12-24 LOST IN THE MAIL\r\n";
        std::string after = old + (old == whole ? "" : "\r\n") + line;
        for (size_t limit = old.size(); limit <= after.size(); limit++) {
            SCOPED_TRACE("room for " + std::to_string(limit) + " bytes of " +
                         std::to_string(after.size()));
            std::ofstream("CHECK.VOID", std::ios::binary) << old;
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                void_on_a_full_disk(limit);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << "not ended by a signal";
            bool fits = limit == after.size();
            EXPECT_EQ(WEXITSTATUS(status), fits ? 0 : 2);
            EXPECT_EQ(slurp("CHECK.VOID"), fits ? after : old);
            if (!fits) {
                EXPECT_EQ(slurp("TOLD"), "veldran-log: cannot write CHECK.VOID: File too large; "
                                         "nothing written\n");
            }
        }
        std::vector<log_void> voids;
        EXPECT_EQ(voids_read("CHECK.VOID", &voids, stderr), 0);
        ASSERT_EQ(voids.size(), 4u);
        EXPECT_STREQ(voids[2].number, "103");
        EXPECT_STREQ(voids[3].number, "104") << "not glued to the torn void";
        EXPECT_STREQ(voids[3].reason, "LOST IN THE MAIL");
    }
}

TEST_F(Void, AVoidAppliesToTheLastLineOfItsNumberAndDamagedLinesAreTold)
{
    std::ofstream("CHECK.VOID", std::ios::binary) << "106      2026-12-20 FIRST\r\n"
                                                     "not a void line\r\n"
                                                     "999      2026-12-21\r\n"
                                                     "107      2026-13-01 NO SUCH DAY\r\n";
    std::vector<log_void> voids;
    FILE *err = tmpfile();
    EXPECT_EQ(voids_read("CHECK.VOID", &voids, err), 2);
    EXPECT_EQ(contents(err), "veldran-log: CHECK.VOID:2: not a void line; skipped\n"
                             "veldran-log: CHECK.VOID:4: not a void line; skipped\n");
    fclose(err);
    ASSERT_EQ(voids.size(), 2u);
    EXPECT_STREQ(voids[1].number, "999");
    EXPECT_STREQ(voids[1].reason, "");
    std::vector<log_check> log(3);
    snprintf(log[0].number, sizeof log[0].number, "106");
    snprintf(log[1].number, sizeof log[1].number, "105");
    snprintf(log[2].number, sizeof log[2].number, "106");
    std::vector<int> spoiled;
    // One entry for each check: the index of its void, or -1. Void 0 is for 106, which stands at 0
    // and 2, and goes to 2 alone. Void 1, for 999, finds no check and lands in spoiled.
    EXPECT_EQ(voids_applied(log, voids, &spoiled), (std::vector<int>{-1, -1, 0}));
    EXPECT_EQ(spoiled, std::vector<int>{1});
}

// The export reads the log more than once rather than keeping it: the voids are placed
// first, then the journal's accounts are gathered from the checks the dates select (an
// undated voided check selected by its void's day), then the checks are written.
TEST_F(Void, AnExportVoidsTheLastLineOfANumberAndDeclaresTheAccountsOfWhatItWrites)
{
    std::ofstream("CHECK.LOG", std::ios::binary)
        << line_of("103", "12/23     26", "CAFE", "46.52", "") +
               line_of("105", "rent", "LANDLORD", "500.00", "") +
               line_of("103", "12/26     26", "CAFE", "10.00", "") +
               line_of("106", "rent", "SHOP", "3.00", "");
    std::ofstream("CHECK.VOID", std::ios::binary) << "103      2026-12-27 TORN\r\n"
                                                     "105      2026-12-28\r\n"
                                                     "120      2026-12-29\r\n";
    std::ofstream("rules") << "LANDLORD  expenses:rent\n";
    // --since leaves out the first 103 (12-23) and takes the second (12-26). 105 has no date of
    // its own and gets in by its void's 12-28; 106 has neither and is skipped. The blank 120 is
    // written but is no line of the log, so the tally is 2 + 1 + 1 = 4.
    result journal =
        run({"--ledger", "--since", "2026-12-24", "--accounts", "rules", "CHECK.LOG"}, "", false);
    EXPECT_EQ(journal.status, 0);
    // The voided 103 keeps its own day, 12-26, not the 12-27 of its void; entries follow the log's
    // order, the spoiled blank last.
    EXPECT_EQ(journal.out, "account assets:checking\naccount expenses:rent\n"
                           "account expenses:unknown\ncommodity $\n\n"
                           "2026-12-28 (105) LANDLORD  ; VOID\n"
                           "    expenses:rent  $0.00\n    assets:checking  $0.00\n\n"
                           "2026-12-26 (103) CAFE  ; VOID TORN\n"
                           "    expenses:unknown  $0.00\n    assets:checking  $0.00\n\n"
                           "2026-12-29 (120)  ; VOID\n"
                           "    expenses:unknown  $0.00\n    assets:checking  $0.00\n\n");
    EXPECT_EQ(journal.err, "veldran-log: CHECK.LOG:4: check 106: the date \"rent\" names no day; "
                           "skipped (--undated-as DATE gives it one)\n"
                           "veldran-log: 4 lines read, 2 checks written, 1 outside the dates, "
                           "1 skipped\n");
    // With no dates to select by, all four checks come out. The CSV keeps a voided check's amount,
    // where the journal has $0.00, and puts the void's day in the last column; 105 keeps its empty
    // date.
    result csv = run({"CHECK.LOG"}, "", false);
    EXPECT_EQ(csv.out, "number,date,payee,amount,memo,as_written,account,cleared,void\r\n"
                       "103,2026-12-23,CAFE,46.52,,12/23     26,expenses:unknown,,\r\n"
                       "105,,LANDLORD,500.00,,rent,expenses:unknown,,2026-12-28\r\n"
                       "103,2026-12-26,CAFE,10.00,,12/26     26,expenses:unknown,,2026-12-27\r\n"
                       "106,,SHOP,3.00,,rent,expenses:unknown,,\r\n"
                       "120,2026-12-29,,0.00,,,expenses:unknown,,2026-12-29\r\n");
}

TEST(VoidOptions, TheOptionsOfAVoidAndOfPositivePayGoWithThemAlone)
{
    const struct {
        std::vector<std::string> args;
        const char *told;
    } cases[] = {
        {{"--reason", "X"}, "option '--reason' goes with --void NUMBER"},
        {{"--date", "today"}, "option '--date' goes with --void NUMBER"},
        {{"--void", "1", "--qif"}, "option '--qif' goes with an export"},
        {{"--void", "1", "-"},
         "option '--void' needs the log as a file, beside which CHECK.VOID is"},
        {{"--void", "123456789"},
         "'--void' takes a check number of 1 to 8 characters, no blanks, not '123456789'"},
        {{"--void", "1", "--date", "2026-02-30"},
         "'--date' takes a date: YYYY-MM-DD or today, not '2026-02-30'"},
        {{"--positive-pay"}, "option '--positive-pay' needs --bank-account NUMBER"},
        {{"--positive-pay", "--bank-account", "12-34"},
         "'--bank-account' takes the account's number in figures, not '12-34'"},
        {{"--positive-pay", "--bank-account", "1", "--ledger"},
         "option '--ledger' goes with an export"},
        {{"--layout", "X.LAYOUT"}, "option '--layout' goes with --positive-pay"},
        {{"--void", "1003", "--void", "1004"}, "option '--void' given twice"},
        {{"--positive-pay", "--bank-account", "1", "--bank-account", "2"},
         "option '--bank-account' given twice"},
        {{"--since", "today", "--void", "1"},
         "option '--since' goes with an export, --reconcile or --positive-pay"},
        {{"--void", "1", "--undated-as", "today"},
         "option '--undated-as' goes with an export or --positive-pay"},
        {{"--void", "1", "--positive-pay"}, "option '--positive-pay' does not go with '--void'"},
    };
    for (const auto &c : cases) {
        result r = run(c.args, "", false);
        EXPECT_EQ(r.status, 2) << c.told;
        EXPECT_EQ(r.err.rfind(std::string("veldran-log: ") + c.told, 0), 0u) << r.err;
    }
    EXPECT_EQ(run({"--since", "today"}, "").status, 0) << "today is a date for every option";
}

} // namespace
