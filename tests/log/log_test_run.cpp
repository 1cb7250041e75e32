// log_test_run.cpp — whole runs of the register in-process: the formats over a small log,
// the dates that select checks, undated checks, the end of a DOS text file, the counts on
// the standard error, the exit status and the command lines it refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "log_options.h"
#include "log_test_lines.h"
#include "log_test_runs.h"

namespace {

// Three lines that several tests share: a payee with a comma, a date that names no day, and a memo
// with quotes. The year is written 92 for 1992 and 126 for 2026, that is 1900 plus 126. Changing a
// line here changes the expected text of the CSV, QIF and journal tests.
const std::string small_log = line_of("1", "12/25     92", "ACME, INC.", "10.00", "") +
                              line_of("2", "rent", "LANDLORD", "500.00", "MAY") +
                              line_of("3", "Jan. 5    126", "SHOP", "2.50", "\"BEST\" BUY");

TEST(LogRun, CsvHasItsHeaderEveryCheckAndQuotesOnlyWhereNeeded)
{
    result r = run({}, small_log);
    EXPECT_EQ(r.status, 0);
    // The comma in the payee and the quotes in the memo are what cause quoting, and a quote inside
    // a quoted field is doubled. Check 2 is still written with its date left empty, because
    // as_written keeps "rent" for the reader.
    EXPECT_EQ(r.out,
              "number,date,payee,amount,memo,as_written,account,cleared,void\r\n"
              "1,1992-12-25,\"ACME, INC.\",10.00,,12/25     92,expenses:unknown,,\r\n"
              "2,,LANDLORD,500.00,MAY,rent,expenses:unknown,,\r\n"
              "3,2026-01-05,SHOP,2.50,\"\"\"BEST\"\" BUY\",Jan. 5    126,expenses:unknown,,\r\n");
    EXPECT_EQ(r.err, "veldran-log: 3 lines read, 3 checks written, 0 skipped\n");
}

TEST(LogRun, TheCountsSayOneLineAndOneCheckInTheSingular)
{
    const std::string line = line_of("7", "12/25     92", "X", "46.52", "");
    result one = run({}, line);
    EXPECT_EQ(one.err, "veldran-log: 1 line read, 1 check written, 0 skipped\n");
    // Positive Pay counts issues and voids apart, so its singular and plural are chosen for each
    // number: 1 issue, but 0 voids.
    result pay = run({"--positive-pay", "--bank-account", "123456789"}, line);
    EXPECT_EQ(pay.err, "veldran-log: 1 line read, 1 issue and 0 voids written, 0 undated, "
                       "0 skipped\n");
    // An empty log is a valid run: zero takes the plural, and a summary says "counted" where an
    // export says "written".
    result none = run({"--summary"}, "");
    EXPECT_EQ(none.err, "veldran-log: 0 lines read, 0 checks counted, 0 skipped\n");
}

TEST(LogRun, QifAndTheJournalSkipAnUndatedCheckWithAWordOrGiveItTheDateAsked)
{
    result qif = run({"--qif"}, small_log);
    EXPECT_EQ(qif.status, 0) << "a warning, not a damaged line";
    // Check 2 has no record at all, the amounts are negative as money going out, and an M line
    // appears only where there is a memo.
    EXPECT_EQ(qif.out, "!Type:Bank\n"
                       "D12/25/1992\nN1\nPACME, INC.\nT-10.00\n^\n"
                       "D01/05/2026\nN3\nPSHOP\nT-2.50\nM\"BEST\" BUY\n^\n");
    // The 2 after "standard input" is the line in the log and the 2 after "check" is the number
    // written on it; they are the same here only by coincidence.
    EXPECT_EQ(qif.err, "veldran-log: standard input:2: check 2: the date \"rent\" names no day; "
                       "skipped (--undated-as DATE gives it one)\n"
                       "veldran-log: 3 lines read, 2 checks written, 1 skipped\n");

    // Values are given both as a separate argument and after an equals sign, so both spellings are
    // tried in one run.
    result ledger = run({"--ledger", "--undated-as", "1992-12-31", "--account=assets:bank",
                         "--expense", "expenses:house"},
                        small_log);
    EXPECT_EQ(ledger.status, 0);
    // The accounts are declared ahead of the first check, and the two amounts of each check cancel
    // out. Check 2 takes the day from --undated-as, so nothing is skipped this time.
    EXPECT_EQ(ledger.out, "account assets:bank\naccount expenses:house\ncommodity $\n\n"
                          "1992-12-25 (1) ACME, INC.\n"
                          "    expenses:house  $10.00\n    assets:bank  $-10.00\n\n"
                          "1992-12-31 (2) LANDLORD  ; MAY\n"
                          "    expenses:house  $500.00\n    assets:bank  $-500.00\n\n"
                          "2026-01-05 (3) SHOP  ; \"BEST\" BUY\n"
                          "    expenses:house  $2.50\n    assets:bank  $-2.50\n\n");
    EXPECT_EQ(ledger.err, "veldran-log: 3 lines read, 3 checks written, 0 skipped\n");
}

TEST(LogRun, SinceAndUntilSelectByTheDateBothEndsIncluded)
{
    // The amounts are powers of two, so a total tells which checks were taken: 6.00 can only be
    // 2.00 and 4.00, the checks on the first and last day of the range. One check lies just before
    // the range and one just after.
    const std::string log = line_of("1", "12/31     92", "A", "1.00", "") +
                            line_of("2", "1/1       93", "B", "2.00", "") +
                            line_of("3", "1/31      93", "C", "4.00", "") +
                            line_of("4", "2/1       93", "D", "8.00", "") +
                            line_of("5", "rent", "E", "16.00", "");
    result r = run({"--summary", "--since", "1993-01-01", "--until=1993-01-31"}, log);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "month      checks          total\n"
                     "1993-01         2           6.00\n"
                     "all             2           6.00\n\n"
                     "no number repeats, no gaps\n");
    // A check without a day can be neither inside nor outside the range, so it is told and counted
    // as skipped.
    EXPECT_NE(r.err.find("standard input:5: check 5: the date \"rent\" names no day; skipped"),
              std::string::npos);
    // The counts account for every line read: 2 counted, 2 outside and 1 skipped make 5.
    EXPECT_NE(r.err.find("5 lines read, 2 checks counted, 2 outside the dates, 1 skipped"),
              std::string::npos);
}

TEST(LogRun, TheSummaryTellsRepeatsAndGapsAndAnUndatedTotal)
{
    // 0101 and 101 have to count as one number, while ABC can repeat but takes no part in the
    // gaps. The undated 102 still fills its place, so the gap before 106 starts at 103.
    const std::string log = line_of("0101", "12/25     92", "A", "1.10", "") +
                            line_of("102", "rent", "B", "2.20", "") +
                            line_of("101", "Dec. 26   92", "C", "3.30", "") +
                            line_of("106", "1/2       93", "D", "4.40", "") +
                            line_of("ABC", "1/3       93", "E", "-0.50", "") +
                            line_of("ABC", "1/4       93", "F", "0.50", "");
    result r = run({"--summary"}, log);
    EXPECT_EQ(r.status, 0);
    // December is 1.10 and 3.30, January is 4.40 with -0.50 and 0.50 cancelling, and the undated
    // 2.20 has a row of its own, which brings the total to 11.00.
    EXPECT_EQ(r.out, "month      checks          total\n"
                     "1992-12         2           4.40\n"
                     "1993-01         3           4.40\n"
                     "undated         1           2.20\n"
                     "all             6          11.00\n\n"
                     "repeated  101 on line 3, first on line 1\n"
                     "repeated  ABC on line 6, first on line 5\n"
                     "gap       103-105 before 106\n");
    result plain = run({"--summary"}, line_of("7", "rent", "A", "1.00", "") +
                                          line_of("8", "rent", "A", "1.00", ""));
    // The newline at the front of the searched text makes it match only at the start of a line.
    EXPECT_NE(plain.out.find("\nno number repeats, no gaps\n"), std::string::npos);
}

TEST(LogRun, ADamagedLineIsToldSkippedAndCountedAndMakesTheStatusOne)
{
    // The damaged line stands between two good ones, so the test shows that reading goes on after
    // it.
    const std::string log = line_of("1", "12/25     92", "A", "1.00", "") +
                            "2        12/26     92    CUT SHORT\r\n" +
                            line_of("3", "12/27     92", "C", "3.00", "");
    result r = run({"--qif"}, log);
    // This is where a damaged line differs from an undated check: both are skipped and counted,
    // but only the damaged line raises the status.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("N1\n"), std::string::npos);
    EXPECT_NE(r.out.find("N3\n"), std::string::npos);
    EXPECT_EQ(r.err, "veldran-log: standard input:2: too short for a log line; skipped\n"
                     "veldran-log: 3 lines read, 2 checks written, 1 skipped\n");
}

// A statement has the log kept whole and matched; what is told of its lines, and in what
// order, stays what an export without one tells.
TEST(LogRun, AStatementChangesNothingThatIsToldOfTheLog)
{
    // mkstemp writes the real name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char statement[] = "/tmp/veldran-statement-XXXXXX";
    int fd = mkstemp(statement);
    ASSERT_GE(fd, 0);
    // The bank's date is three days after the check's, so the match asserted below has to hold
    // although the days differ.
    const std::string bank = "Date,Amount,Check Number\n12/28/1992,-1.00,1\n";
    ASSERT_EQ(write(fd, bank.data(), bank.size()), static_cast<ssize_t>(bank.size()));
    close(fd);
    const std::string log = line_of("1", "12/25     92", "A", "1.00", "") + "2  CUT SHORT\r\n" +
                            line_of("3", "rent", "C", "3.00", "") + "4  CUT SHORT\r\n" +
                            line_of("5", "12/27     92", "E", "5.00", "");
    for (const char *format : {"--qif", "--ledger", "--csv"}) {
        result plain = run({format}, log);
        result marked = run({format, "--statement", statement}, log);
        EXPECT_EQ(marked.err, plain.err) << format;
        EXPECT_EQ(marked.status, plain.status) << format;
    }
    // The loop would also pass if the statement were ignored, so this checks that check 1 really
    // gets its cleared mark, C*.
    result qif = run({"--qif", "--statement", statement}, log);
    EXPECT_NE(qif.out.find("N1\nPA\nT-1.00\nC*\n"), std::string::npos) << qif.out;
    unlink(statement);
}

TEST(LogRun, TheLogEndsAtACtrlZAndLfOnlyLinesReadToo)
{
    std::string unix_line = line_of("2", "12/26     92", "B", "2.00", "");
    unix_line.erase(unix_line.size() - 2, 1); // its CR
    // If the text after the Ctrl-Z were read, it would be a damaged line, making the status 1 and
    // the count 3.
    std::string log = line_of("1", "12/25     92", "A", "1.00", "") + unix_line + "\x1A" +
                      "garbage after the end\r\n";
    result r = run({}, log);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\r\n2,1992-12-26,B,2.00,"), std::string::npos);
    EXPECT_EQ(r.err, "veldran-log: 2 lines read, 2 checks written, 0 skipped\n");
}

TEST(LogRun, ANamedFileIsReadAndAMissingOneIsAnError)
{
    char name[] = "/tmp/veldran-log-test-XXXXXX";
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    std::string log = line_of("1", "12/25     92", "A", "1.00", "");
    ASSERT_EQ(write(fd, log.data(), log.size()), static_cast<ssize_t>(log.size()));
    close(fd);
    // Standard input is empty here and no "-" is added, so whatever comes out must have been read
    // from the named file.
    result named = run({"--csv", name}, "", false);
    EXPECT_EQ(named.status, 0);
    EXPECT_EQ(named.out, run({}, log).out);
    unlink(name);
    // The file has just been removed, so its name is sure to be missing.
    result missing = run({name}, "", false);
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, std::string("veldran-log: cannot read ") + name +
                               ": No such file or directory\nveldran-log: nothing written\n");
}

TEST(LogRun, WrongCommandLinesAreRefusedWithStatusTwo)
{
    // Each text is the whole message between the program's name and the synopsis. The comparison
    // is exact, so a command line with more than one thing wrong must still be told only one.
    const struct {
        std::vector<std::string> args;
        const char *told;
    } cases[] = {
        {{"--qif", "--csv"}, "option '--csv' asks for a second format"},
        {{"--since", "1993-02-30"},
         "'--since' takes a date: YYYY-MM-DD or today, not '1993-02-30'"},
        {{"--until"}, "option '--until' needs a value"},
        {{"--undated-as=12/25/92"},
         "'--undated-as' takes a date: YYYY-MM-DD or today, not '12/25/92'"},
        {{"--account", "assets:my  bank"},
         "'--account' takes an account name without two blanks or a tab, not 'assets:my  bank'"},
        {{"--expense="}, "option '--expense' needs a value"},
        {{"--tsv"}, "unknown option '--tsv'"},
        {{"-q"}, "unknown option '-q'"},
        {{"--sincere=1"}, "unknown option '--sincere=1'"},
        {{"A.LOG", "B.LOG"}, "unexpected argument 'B.LOG'"},
        {{"--reconcile"}, "option '--reconcile' needs a value"},
        {{"--statement="}, "option '--statement' needs a value"},
        {{"--columns", "dat=1"},
         "option '--columns': 'dat=1' names no field (date, amount, debit, credit, number, "
         "description, type, memo, status, indicator)"},
        {{"--columns", "date=1,amount=1"},
         "option '--columns': 'date and amount' give one column to two fields"},
        {{"--columns", "date=Date,amount=Amount,debit=Out"},
         "option '--columns': 'amount and debit' cannot both be given: an amount is a debit or a "
         "credit by its sign"},
        {{"--reconcile", "BANK.CSV", "--date-format", "DDMM"},
         "'--date-format' takes MDY, DMY or YMD, not 'DDMM'"},
        {{"--reconcile", "BANK.OFX", "--qif"}, "option '--qif' goes with an export"},
        {{"--qif", "--qif"}, "option '--qif' given twice"},
        {{"--statement", "BANK.OFX", "--summary"},
         "option '--statement' marks the checks of --csv, --qif or --ledger"},
        {{"--statement", "-", "-"},
         "option '--statement' and the log cannot both be the standard input"},
    };
    for (const auto &c : cases) {
        // No "-" is added, because it would become the value of an option that ends the line, such
        // as --until, and the missing value would go unnoticed.
        result r = run(c.args, "", false);
        EXPECT_EQ(r.status, 2) << c.told;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string("veldran-log: ") + c.told + "\n" + log_program.synopsis);
    }
    // rfind with position 0 matches only at the very start, so this asks whether the synopsis
    // begins with the text.
    EXPECT_EQ(std::string(log_program.synopsis).rfind("Usage: veldran-log [--csv | --qif", 0), 0u);
    // Answered at once, whatever follows: the log is not read.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--qif", "-h", "--tsv", "NO.LOG"}}) {
        result help = run(args, "", false);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: veldran-log", 0), 0u);
        EXPECT_EQ(help.err, "");
    }
    // The unknown option after --version must not be looked at, just as with --help above.
    result version = run({"--version", "--tsv"}, "", false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("veldran-log ") + VELDRAN_VERSION + "\n");
}

// A journal names its accounts before its checks: a log that can be read again is read
// twice, and one on a pipe is kept whole instead. Both give the same journal.
TEST(LogRun, AJournalFromAPipeIsTheJournalFromAFile)
{
    char rules[] = "/tmp/veldran-rules-XXXXXX";
    int fd = mkstemp(rules);
    ASSERT_GE(fd, 0);
    const std::string rule = "SHOP  expenses:shop\n";
    ASSERT_EQ(write(fd, rule.data(), rule.size()), static_cast<ssize_t>(rule.size()));
    close(fd);
    std::vector<std::string> args = {"--ledger", "--undated-as", "1992-12-31", "--accounts", rules};
    // run hands the log over as a temporary file, which can be rewound; this is the reading that
    // the pipe is compared with.
    result from_file = run(args, small_log);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    // Nothing reads the pipe yet, so the whole log must fit in its buffer. A much larger log would
    // block here for good.
    ASSERT_EQ(write(ends[1], small_log.data(), small_log.size()),
              static_cast<ssize_t>(small_log.size()));
    // Without this close the reader would never see the end of the log, and log_run would wait
    // forever.
    close(ends[1]);
    // fdopen takes over the read end, so fclose(in) closes it and ends[0] must not be closed
    // separately.
    FILE *in = fdopen(ends[0], "r"), *out = tmpfile(), *err = tmpfile();
    args.insert(args.begin(), "veldran-log");
    args.emplace_back("-");
    std::vector<char *> argv;
    // The pointers are taken only after the last argument is added, since a growing vector moves
    // its strings and would leave them dangling.
    for (auto &a : args)
        argv.push_back(a.data());
    EXPECT_EQ(log_run(static_cast<int>(argv.size()), argv.data(), in, out, err), from_file.status);
    EXPECT_EQ(contents(out), from_file.out);
    EXPECT_EQ(contents(err), from_file.err);
    // This shows that the rules file was applied, so the two journals are not equal merely by both
    // lacking its account.
    EXPECT_NE(from_file.out.find("account expenses:shop\n"), std::string::npos) << from_file.out;
    fclose(in);
    fclose(out);
    fclose(err);
    unlink(rules);
}

TEST(LogRun, AnOutputThatCannotBeWrittenIsAnError)
{
    // /dev/full opens normally but fails every write with "no space left". So little output can
    // sit in the stream's buffer until a flush, so the failure has to be noticed before log_run
    // returns.
    FILE *in = tmpfile(), *full = fopen("/dev/full", "w"), *err = tmpfile();
    ASSERT_NE(full, nullptr);
    std::string log = line_of("1", "12/25     92", "A", "1.00", "");
    fwrite(log.data(), 1, log.size(), in);
    rewind(in);
    char program[] = "veldran-log", dash[] = "-";
    char *argv[] = {program, dash};
    EXPECT_EQ(log_run(2, argv, in, full, err), 2);
    std::string told = contents(err);
    EXPECT_NE(told.find("cannot write the output: No space left on device"), std::string::npos);
    EXPECT_EQ(told.find("written"), std::string::npos) << "no count of what was not written";
    fclose(in);
    fclose(full);
    fclose(err);
}

// A run that stops with status 2 before it writes says so, and counts nothing.
TEST(LogRun, ARunThatStopsBeforeWritingSaysNothingWritten)
{
    std::string log = line_of("1", "12/25     92", "A", "1.00", "");
    // Each case names a different kind of side file that does not exist, while the log itself is
    // good.
    const std::vector<std::string> cases[] = {
        {"--reconcile", "/nonexistent/BANK.OFX"},
        {"--accounts", "/nonexistent/ACCOUNTS"},
        {"--positive-pay", "--bank-account", "1", "--layout", "/nonexistent/X.LAYOUT"},
    };
    for (const auto &args : cases) {
        result r = run(args, log);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        std::string last = "veldran-log: nothing written\n";
        // This stops the test before the subtraction below can wrap around on a message shorter
        // than the expected ending.
        ASSERT_GE(r.err.size(), last.size()) << r.err;
        EXPECT_EQ(r.err.substr(r.err.size() - last.size()), last) << r.err;
        // A line of counts contains " read,", so its absence shows that none was told.
        EXPECT_EQ(r.err.find(" read,"), std::string::npos) << r.err;
    }
}

} // namespace
