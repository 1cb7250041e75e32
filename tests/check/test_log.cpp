// test_log.cpp — what a printed check leaves behind: its line in CHECK.LOG and its record
// in the session list, the list printout with its count and total, the closing screen,
// and the failures of the log and of the printer at the end of the run.
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "cli.h"
#include "log_run.h"
#include "main_screen_fixture.h"
#include "print_fixture.h"

namespace {

using Log = PrintFolder;

std::string blanks(size_t n) { return std::string(n, ' '); }

// "Jan. 5    92" padded to 15, check 7, payee X, 46.52, the memo given.
std::string log_line_of_check_7(const std::string &memo)
{
    std::string padded_memo = memo + blanks(memo.size() < 20 ? 20 - memo.size() : 0);
    return "7" + blanks(7) + " " + "Jan. 5" + blanks(4) + "92" + blanks(3) + " " + "X" +
           blanks(39) + " " + blanks(7) + "46.52" + " " + padded_memo + "\r\n";
}

TEST_F(Log, ALineIsAppendedWithItsCrLfAndTheCheckIsListed)
{
    std::ofstream("CHECK.LOG", std::ios::binary) << "OLD LINE\r\n";
    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
    print_and_record();
    std::string first = log_line_of_check_7("");
    EXPECT_EQ(first.size(), 99u + 2);
    EXPECT_EQ(slurp("CHECK.LOG"), "OLD LINE\r\n" + first);

    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS", "GROCERIES AND HOUSEHOLD 1");
    print_and_record();
    std::string second = log_line_of_check_7("GROCERIES AND HOUSEHOLD 1");
    EXPECT_EQ(second.size(), 104u + 2);
    EXPECT_EQ(slurp("CHECK.LOG"), "OLD LINE\r\n" + first + second);

    EXPECT_EQ(s.check_counter, 2);
    EXPECT_STREQ(s.multichecks[1].number, "7");
    EXPECT_STREQ(s.multichecks[1].date, "Jan. 5    92");
    EXPECT_STREQ(s.multichecks[1].payee, "X");
    EXPECT_STREQ(s.multichecks[1].dollars, "46.52");
    EXPECT_STREQ(s.multichecks[1].item, "GROCERIES AND HOUSEHOLD 1");
}

TEST_F(Log, ALogThatCannotBeWrittenIsToldAndTheCheckStaysBooked)
{
    ASSERT_EQ(mkdir("CHECK.LOG", 0755), 0);
    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
    console_type(" "); // the load panel
    ASSERT_EQ(print_check(&s), 0);
    console_type(std::string("\0;", 2)); // the key that the log message waits for: F1, whole
    record_check(&s);
    EXPECT_EQ(bar_text(), "CHECK.LOG NOT WRITTEN (Is a directory). NOTE THIS CHECK!");
    EXPECT_THROW(getch(), keys_exhausted);
    EXPECT_EQ(s.check_counter, 1);
    EXPECT_STREQ(s.multichecks[0].dollars, "46.52");
    EXPECT_EQ(s.sub_total, 4652);
    EXPECT_NE(slurp("PRN").find("46.52"), std::string::npos);

    // The closing screen does not claim that every entry was written.
    end_run(&s, 0);
    EXPECT_EQ(console_row_text(3),
              blanks(13) + "Some entries could NOT be written to CHECK.LOG file." + blanks(15));
    EXPECT_EQ(console_cell(14, 3).attr, 0x0F);
    EXPECT_EQ(console_cell(65, 3).attr, 0x0F);
}

// A disk that fills up in the middle of a line (a file size limit, with SIGXFSZ at its
// default action: the program's start, the command line read, ignores it): the line is not
// left in part for the next one to be glued to. In a child, where the limit cannot touch
// other tests; what it saw goes into a file.
[[noreturn]] void log_on_a_full_disk(session &s, size_t limit)
{
    signal(SIGXFSZ, SIG_DFL);
    const cli_program program = {"veldran", "Usage: veldran\n", {nullptr}};
    cli_line line{};
    line.program = &program;
    char name[] = "veldran";
    char *argv[] = {name, nullptr};
    if (cli_parse(&line, 1, argv, stdout, stderr) != CLI_RUN)
        _exit(3);
    struct rlimit rl = {limit, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &rl);
    std::string bar;
    console_on_key([&] { bar = bar_text(); });
    console_type("x");
    record_check(&s);
    rl.rlim_cur = RLIM_INFINITY;
    setrlimit(RLIMIT_FSIZE, &rl);
    set_text(s.check.number, sizeof s.check.number, "8");
    record_check(&s);
    std::ofstream("BAR") << bar << "|" << s.check_counter;
    _exit(0);
}

// At every byte of the line, after a whole line and after one that a crash tore off.
TEST_F(Log, ALineCutShortByAFullDiskIsTakenBackWhole)
{
    const std::string line_7 = log_line_of_check_7("");
    std::string line_8 = line_7;
    line_8[0] = '8';
    for (const char *old_text : {"OLD LINE\r\n", "OLD LI"}) {
        const std::string old = old_text, torn_end = old.back() == '\n' ? "" : "\r\n";
        const size_t whole = old.size() + torn_end.size() + line_7.size();
        for (size_t limit = old.size(); limit <= whole; limit++) {
            SCOPED_TRACE(old + ", room for " + std::to_string(limit) + " bytes");
            std::ofstream("CHECK.LOG", std::ios::binary) << old;
            enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0)
                log_on_a_full_disk(s, limit);
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            bool fits = limit == whole;
            EXPECT_EQ(slurp("CHECK.LOG"), old + torn_end + (fits ? line_7 : "") + line_8);
            EXPECT_EQ(slurp("BAR"),
                      fits ? "|2" : "CHECK.LOG NOT WRITTEN (File too large). NOTE THIS CHECK!|2");
        }
    }
}

const std::string list_start = "\033(s16.66H" + blanks(2) + "NUMBER   DATE" + blanks(11) +
                               "   PAYEE" + blanks(30) + " " + blanks(6) + "AMOUNT   FOR" +
                               blanks(22) + "\r\n\n";

TEST_F(Log, TheListOfNoChecksHasTheHeaderAndAZeroTotal)
{
    end_run(&s, 1);
    EXPECT_EQ(slurp("PRN"),
              list_start + "\r\n\r\n\r\n0 CHECKS WERE PRINTED THIS SESSION TOTALING $0.00\033E");
}

TEST_F(Log, TheListHasALinePerCheckInPrintingOrderAndTheirTotal)
{
    enter("101", "10.00", "TEN AND 00/100 DOLLARS", "RENT");
    print_and_record();
    enter("102", "20.50", "TWENTY AND 50/100 DOLLARS", "", "CITY WATER", "12/25     92");
    print_and_record();
    enter("ABC", "5.25", "FIVE AND 25/100 DOLLARS", "STAMPS", "POST OFFICE");
    print_and_record();
    clear_prn();
    end_run(&s, 1);
    EXPECT_EQ(slurp("PRN"),
              list_start + "     101   Jan. 5    92      X" + blanks(34) + " " + blanks(7) +
                  "10.00   RENT" + blanks(21) + "\r\n" + "     102   12/25     92      CITY WATER" +
                  blanks(25) + " " + blanks(7) + "20.50   " + blanks(25) + "\r\n" +
                  "     ABC   Jan. 5    92      POST OFFICE" + blanks(24) + " " + blanks(8) +
                  "5.25   STAMPS" + blanks(19) + "\r\n" +
                  "\r\n\r\n\r\n3 CHECKS WERE PRINTED THIS SESSION TOTALING $35.75\033E");
    EXPECT_EQ(s.balance, 10000 - 1000 - 2050 - 525);
}

TEST_F(Log, TheEndShowsTheClosingScreenWithTheCursorOnRow22)
{
    message(" DO YOU WANT TO PRINT ANOTHER CHECK? [Y/N] ");
    end_run(&s, 0);
    EXPECT_FALSE(exists("PRN"));
    EXPECT_EQ(console_row_text(2),
              blanks(20) + "DID YOU REMEMBER TO SIGN YOUR CHECKS?" + blanks(23));
    EXPECT_EQ(console_row_text(3),
              blanks(13) + "Current entries have been written to CHECK.LOG file." + blanks(15));
    EXPECT_EQ(console_cell(21, 2).attr, 0x0F);
    EXPECT_EQ(console_cell(65, 3).attr, 0x0F);
    for (int y : {1, 4, 21, 22, 25}) {
        EXPECT_EQ(console_row_text(y), blanks(80)) << y;
        EXPECT_EQ(console_cell(40, y).attr, 0x07) << y;
    }
    text_info t;
    gettextinfo(&t);
    EXPECT_EQ(t.winleft, 1);
    EXPECT_EQ(t.wintop, 1);
    EXPECT_EQ(t.winright, 80);
    EXPECT_EQ(t.winbottom, 24);
    EXPECT_EQ(t.attribute, 0x07);
    EXPECT_EQ(wherex(), 1);
    EXPECT_EQ(wherey(), 22);
    EXPECT_EQ(console_cursor_shape(), CURSOR_NORMAL);
}

TEST_F(Log, AListThePrinterCannotTakeIsRetriedOrCancelled)
{
    ASSERT_EQ(mkdir("PRN", 0755), 0);
    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
    record_check(&s); // as if printed before the printer failed
    message("DO YOU WANT TO PRINT A LIST OF CHECKS YOU HAVE JUST PRINTED [Y/N]?");
    console_type("rN");
    end_run(&s, 1);
    EXPECT_THROW(getch(), keys_exhausted); // one retry, then the cancel
    struct stat st;
    ASSERT_EQ(stat("PRN", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(console_row_text(2, 21, 57), "DID YOU REMEMBER TO SIGN YOUR CHECKS?");
}

// From the 101st check on, the list keeps its 100 records and says how many more the log
// holds; the count, the total and the log take every check.
TEST_F(Log, ChecksPastTheHundredthAreLoggedCountedAndSummed)
{
    memset(s.buffer, 'Z', sizeof s.buffer - 1); // lies right after the list in the record
    for (int i = 1; i <= 101; i++) {
        char number[10];
        snprintf(number, sizeof number, "%d", i);
        enter(number, "1.25", "ONE AND 25/100 DOLLARS");
        print_and_record();
    }
    EXPECT_EQ(s.check_counter, 101);
    EXPECT_EQ(s.sub_total, 12625);
    EXPECT_STREQ(s.multichecks[99].number, "100");
    EXPECT_EQ(std::string(s.buffer), std::string(sizeof s.buffer - 1, 'Z'));
    std::string log = slurp("CHECK.LOG");
    EXPECT_EQ(log.size(), 101u * 101);
    EXPECT_EQ(log.substr(100 * 101, 4), "101 ");

    clear_prn();
    end_run(&s, 1);
    std::string list = slurp("PRN");
    std::string line_100 = "     100   Jan. 5    92      X" + blanks(34) + " " + blanks(8) +
                           "1.25   " + blanks(25) + "\r\n";
    std::string end = line_100 + "(1 MORE CHECKS ARE IN CHECK.LOG)\r\n" +
                      "\r\n\r\n\r\n101 CHECKS WERE PRINTED THIS SESSION TOTALING $126.25\033E";
    ASSERT_GE(list.size(), end.size());
    EXPECT_EQ(list.substr(list.size() - end.size()), end);
    EXPECT_EQ(list.size(),
              list_start.size() + 100 * line_100.size() + end.size() - line_100.size());
}

// What the register says of a log, run as veldran-log with these arguments.
std::string register_output(std::vector<std::string> args)
{
    args.insert(args.begin(), "veldran-log");
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    FILE *out = tmpfile(), *err = tmpfile();
    EXPECT_EQ(log_run(static_cast<int>(argv.size()), argv.data(), stdin, out, err), 0);
    std::string text(static_cast<size_t>(ftell(out)), '\0');
    rewind(out);
    EXPECT_EQ(fread(text.data(), 1, text.size(), out), text.size());
    fclose(out);
    fclose(err);
    return text;
}

// A long run of the real cycle, where amounts summed in single precision drift by whole
// dimes: the indicator, the list's total and the register's total agree to the cent.
TEST_F(Log, ALongRunAddsUpToTheCentOnTheScreenTheListAndTheRegister)
{
    start_main_screen(&s, date{1992, 5, 1});
    std::string keys = "200000.00\r";
    for (int i = 0; i < 102; i++)
        keys += "\r\rX\r1234.56\r\rYY Y"; // system date, no memo, printed, another
    keys.back() = 'N';
    console_type(keys + "Y"); // the list
    int list = enter_checks(&s);
    EXPECT_EQ(console_row_text(20, 32, 51), " Balance: $74074.88 ");
    EXPECT_EQ(s.balance, 7407488);
    EXPECT_EQ(s.sub_total, 12592512);
    clear_prn();
    end_run(&s, list == 'Y');
    const std::string end = "(2 MORE CHECKS ARE IN CHECK.LOG)\r\n\r\n\r\n\r\n"
                            "102 CHECKS WERE PRINTED THIS SESSION TOTALING $125925.12\033E";
    std::string printed = slurp("PRN");
    ASSERT_GE(printed.size(), end.size());
    EXPECT_EQ(printed.substr(printed.size() - end.size()), end);
    EXPECT_NE(register_output({"--summary", "CHECK.LOG"})
                  .find("1992-01       102      125925.12\nall           102      125925.12\n"),
              std::string::npos);
}

TEST_F(Log, TheCountStopsAtItsLargestValue)
{
    s.check_counter = INT16_MAX;
    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
    record_check(&s);
    record_check(&s);
    EXPECT_EQ(s.check_counter, INT16_MAX);
    EXPECT_EQ(slurp("CHECK.LOG").size(), 2u * 101);
}

} // namespace
