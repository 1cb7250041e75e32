// test_print.cpp — the printer options of the command line and VELDRAN_PRINTER, the format
// chosen from what a destination says it takes, the PDF that a job becomes, and what a look
// at a job says of its fate, in the user's words.
#include <cups/ipp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "pcl.h"
#include "pdf_render.h"
#include "print_fate.h"
#include "print_options.h"
#include "print_pdf.h"
#include "print_route.h"

// Calls the printing functions directly and compares what they return, so no printer or print
// service is needed. The option tests go through parse, which turns a list of arguments into
// settings, a result and the refusal's text. The route and fate tests hand made-up answers to the
// deciding functions, while the PDF test writes a small PCL job into memory and converts it. The
// option tests share the process's environment: print_settings_init takes the destination from
// VELDRAN_PRINTER, so the variable has to be set or cleared before parse is called.
struct parsed {
    int result;
    print_settings s;
    std::string error; // the refusal's first line, after "veldran: "
};

// The name matches the "veldran: " that parse expects at the start of a refusal.
static const struct cli_program printer_program = {"veldran", "Usage: veldran\n", {}};

// The printer rows alone, as the check writer's command line reads them.
static parsed parse(std::vector<std::string> args)
{
    // A writable array, because argv holds char * and a C++ string literal is const. The arguments
    // come by value for the same reason: argv points into those strings, so they must stay
    // unchanged until cli_parse returns.
    static char program[] = "veldran";
    std::vector<char *> argv = {program};
    for (std::string &a : args)
        argv.push_back(a.data());
    // The defaults and the environment's destination go in before cli_parse, so that an option on
    // the line replaces them and whatever is not given keeps its default.
    parsed p{};
    print_settings_init(&p.s);
    struct cli_line line {};
    line.program = &printer_program;
    // Pairs the option rows with the settings they fill, so the parsed values land in p.s. The
    // other tables stay empty from the braces above.
    line.tables[0] = cli_rows{print_option_rows, PRINT_OPTION_ROWS, &p.s};
    // Refusals go to a temporary file to be read back. The rewind is needed because C asks for a
    // repositioning between writing a stream and reading it.
    FILE *err = tmpfile();
    p.result = cli_parse(&line, static_cast<int>(argv.size()), argv.data(), stdout, err);
    rewind(err);
    char said[2048] = "";
    // The 9 is the length of "veldran: ". From "veldran: unexpected argument 'PRN'" and its
    // newline, error keeps "unexpected argument 'PRN'". With no message, or one that starts
    // otherwise, error stays empty.
    if (fgets(said, sizeof said, err) != nullptr && strncmp(said, "veldran: ", 9) == 0)
        p.error = std::string(said + 9, strcspn(said + 9, "\n"));
    fclose(err);
    return p;
}

// The first parse gives just the destination, which also pins the defaults of the other settings.
TEST(PrintOptions, EachOptionWithItsValueInEitherForm)
{
    unsetenv("VELDRAN_PRINTER");
    parsed p = parse({"--printer", "checks"});
    EXPECT_EQ(p.result, CLI_RUN);
    EXPECT_STREQ(p.s.dest, "checks");
    EXPECT_EQ(p.s.format, PRINT_FORMAT_ASK);
    EXPECT_EQ(p.s.timeout_s, 120);
    EXPECT_EQ(p.s.paper, PRINT_PAPER_LETTER);
    EXPECT_FALSE(p.s.paper_given);

    p = parse({"--printer=ipp://host/ipp/print"});
    EXPECT_STREQ(p.s.dest, "ipp://host/ipp/print");
    EXPECT_EQ(parse({"--printer-format", "pcl"}).s.format, PRINT_FORMAT_PCL);
    EXPECT_EQ(parse({"--printer-format=pdf"}).s.format, PRINT_FORMAT_PDF);
    // 5 and 3600 are the ends of the accepted range, both included; the next test has 4 and 3601
    // refused.
    EXPECT_EQ(parse({"--printer-timeout", "5"}).s.timeout_s, 5);
    EXPECT_EQ(parse({"--printer-timeout", "3600"}).s.timeout_s, 3600);
    EXPECT_EQ(parse({"--paper", "a4"}).s.paper, PRINT_PAPER_A4);
    EXPECT_EQ(parse({"--paper", "legal"}).s.paper, PRINT_PAPER_LEGAL);
    // Letter is also the default, so the paper value alone cannot tell a choice from no choice;
    // paper_given does.
    EXPECT_TRUE(parse({"--paper", "letter"}).s.paper_given);
}

// A refusal must leave the destination empty as well as give its message, so an overlong name may
// not be stored in part. "--printr" and "--printers" show that neither a shortened nor a
// lengthened option name is matched.
TEST(PrintOptions, WrongValuesAndOtherArgumentsAreNotTaken)
{
    // The longest destination taken is 1023 bytes, so 1024 is the first refused. Its message has
    // 73 characters before the value, which leaves room for 438 of the q's in 511 and none for the
    // closing quote.
    struct {
        std::vector<std::string> args;
        int result;
        std::string error;
    } cases[] = {
        {{"--printr", "x"}, 2, "unknown option '--printr'"},
        {{"--printers", "x"}, 2, "unknown option '--printers'"},
        {{"PRN"}, 2, "unexpected argument 'PRN'"},
        {{"--paper", "a4", "--paper", "letter"}, 2, "option '--paper' given twice"},
        {{"--printer"}, 2, "option '--printer' needs a value"},
        {{"--printer="}, 2, "option '--printer' needs a value"},
        {{"--printer", std::string(1024, 'q')},
         2,
         ("'--printer' takes a queue or a printer address of under 1024 bytes, not '" +
          std::string(1024, 'q'))
             .substr(0, 511)}, // as much as the message's 512 bytes hold
        {{"--printer-format", "ps"}, 2, "'--printer-format' takes pcl or pdf, not 'ps'"},
        {{"--printer-timeout", "4"}, 2, "'--printer-timeout' takes 5 to 3600 seconds, not '4'"},
        {{"--printer-timeout", "3601"},
         2,
         "'--printer-timeout' takes 5 to 3600 seconds, not '3601'"},
        {{"--printer-timeout", "9x"}, 2, "'--printer-timeout' takes 5 to 3600 seconds, not '9x'"},
        {{"--printer-timeout="}, 2, "option '--printer-timeout' needs a value"},
        {{"--paper", "b5"}, 2, "'--paper' takes letter, a4 or legal, not 'b5'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0]);
        // Without this, a destination inherited from the shell would fail the check for an empty
        // one below.
        unsetenv("VELDRAN_PRINTER");
        parsed p = parse(c.args);
        EXPECT_EQ(p.result, c.result);
        EXPECT_EQ(p.error, c.error);
        EXPECT_STREQ(p.s.dest, "");
    }
}

TEST(PrintOptions, TheEnvironmentGivesTheDestinationThatAnOptionReplaces)
{
    setenv("VELDRAN_PRINTER", "from-env", 1);
    print_settings s;
    print_settings_init(&s);
    EXPECT_STREQ(s.dest, "from-env");
    parsed p = parse({"--printer", "from-option"});
    EXPECT_EQ(p.result, CLI_RUN);
    EXPECT_STREQ(p.s.dest, "from-option");
    // Later tests run in the same process and would otherwise start with this destination.
    unsetenv("VELDRAN_PRINTER");
}

// With no format asked for, a printer listing both PCL and PDF gets PCL, but a queue with the same
// list gets PDF. The raw queue is told by its model text: the same formats with an empty model
// give no route. A format asked for is followed even when the list is empty.
TEST(PrintRoute, TheFormatFromWhatTheDestinationTakes)
{
    const char *const pcl_and_pdf[] = {"application/octet-stream", "application/vnd.hp-pcl",
                                       "application/pdf"};
    const char *const pdf_only[] = {"application/octet-stream", "application/pdf",
                                    "image/pwg-raster"};
    const char *const raster_only[] = {"application/octet-stream", "image/pwg-raster"};
    // An offer holds, in order, whether it is a printer rather than a queue, the model text, the
    // formats and their count. The count must match the array it goes with.
    struct {
        const char *what;
        print_format asked;
        print_offer offer;
        print_route route;
    } cases[] = {
        {"PCL printer", PRINT_FORMAT_ASK, {true, "HP", pcl_and_pdf, 3}, PRINT_ROUTE_PCL},
        {"PDF printer", PRINT_FORMAT_ASK, {true, "", pdf_only, 3}, PRINT_ROUTE_PDF},
        {"raster printer", PRINT_FORMAT_ASK, {true, "", raster_only, 2}, PRINT_ROUTE_NONE},
        {"raw queue",
         PRINT_FORMAT_ASK,
         {false, "Local Raw Printer", raster_only, 2},
         PRINT_ROUTE_RAW},
        {"queue listing PCL", PRINT_FORMAT_ASK, {false, "HP", pcl_and_pdf, 3}, PRINT_ROUTE_PDF},
        {"driverless queue",
         PRINT_FORMAT_ASK,
         {false, "IPP Everywhere", pdf_only, 3},
         PRINT_ROUTE_PDF},
        {"octet-stream decides nothing",
         PRINT_FORMAT_ASK,
         {false, "", raster_only, 2},
         PRINT_ROUTE_NONE},
        {"pcl asked of a queue", PRINT_FORMAT_PCL, {false, "", nullptr, 0}, PRINT_ROUTE_RAW},
        {"pcl asked of a printer", PRINT_FORMAT_PCL, {true, "", nullptr, 0}, PRINT_ROUTE_PCL},
        {"pdf asked", PRINT_FORMAT_PDF, {true, "", pcl_and_pdf, 3}, PRINT_ROUTE_PDF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(print_choose_route(c.asked, &c.offer), c.route);
    }
    EXPECT_STREQ(print_route_format(PRINT_ROUTE_RAW), "application/vnd.cups-raw");
}

TEST(PrintPdf, AJobBecomesOnePdfPageAndWhatIsNotPclIsRefused)
{
    char *bytes = nullptr;
    size_t length = 0;
    // The stream sets bytes and length when it is flushed or closed, so neither may be used before
    // fclose. The buffer is then the caller's to free.
    FILE *memory = open_memstream(&bytes, &length);
    pcl_begin_job(memory);
    pcl_row(memory, 5);
    pcl_column(memory, 10);
    fputs("CITY WATER", memory);
    pcl_reset(memory);
    fclose(memory);
    char *pdf = nullptr;
    size_t pdf_length = 0;
    char reason[128] = "";
    ASSERT_TRUE(
        print_pdf(bytes, length, PRINT_PAPER_LETTER, &pdf, &pdf_length, reason, sizeof reason))
        << reason;
    std::string doc(pdf, pdf_length);
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(doc.rfind("%PDF-", 0), 0u);
    EXPECT_NE(doc.find("/Count 1"), std::string::npos);
    // Page sizes are in points, 72 to the inch: 8.5 x 11 in gives 612 x 792, and legal's 14 in
    // gives 1008. A4 is 210 mm wide, about 595 points.
    EXPECT_NE(doc.find("612 792"), std::string::npos) << "US Letter";
    free(pdf);
    ASSERT_TRUE(print_pdf(bytes, length, PRINT_PAPER_A4, &pdf, &pdf_length, reason, sizeof reason));
    EXPECT_NE(std::string(pdf, pdf_length).find("595"), std::string::npos) << "A4";
    free(pdf);
    ASSERT_TRUE(
        print_pdf(bytes, length, PRINT_PAPER_LEGAL, &pdf, &pdf_length, reason, sizeof reason));
    EXPECT_NE(std::string(pdf, pdf_length).find("612 1008"), std::string::npos) << "legal";
    free(pdf);
    // ESC &l3A selects legal paper in PCL. The call asks for Letter, so finding 612 1008 shows
    // that the job's own size wins.
    std::string sized = std::string("\033&l3A") + std::string(bytes, length); // the job's own
    ASSERT_TRUE(print_pdf(sized.data(), sized.size(), PRINT_PAPER_LETTER, &pdf, &pdf_length, reason,
                          sizeof reason));
    EXPECT_NE(std::string(pdf, pdf_length).find("612 1008"), std::string::npos)
        << "the job's page size";
    free(pdf);
    free(bytes);

    // pdf still holds the address freed above, so the null check below proves that a refusal
    // resets it.
    EXPECT_FALSE(print_pdf("", 0, PRINT_PAPER_LETTER, &pdf, &pdf_length, reason, sizeof reason));
    EXPECT_STREQ(reason, "the job has nothing to print");
    EXPECT_EQ(pdf, nullptr);
    // Split in two because a hex escape takes in all the hex digits after it, and the E of ELF is
    // one. The length passed leaves out the closing zero.
    const char elf[] = "\x7f"
                       "ELF\x02\x01\x01";
    EXPECT_FALSE(print_pdf(elf, sizeof elf - 1, PRINT_PAPER_LETTER, &pdf, &pdf_length, reason,
                           sizeof reason));
    EXPECT_NE(reason[0], '\0');
    pdf_render_release(); // the font caches, for the leak checker
}

// A look that got an answer, from a printer accepting jobs, with its texts empty. Impressions of
// -1 mean that the pages were not reported.
static print_look answered(int job_state, int impressions, int printer_state)
{
    print_look look{};
    look.answered = true;
    look.job_state = job_state;
    look.impressions = impressions;
    look.printer_state = printer_state;
    look.accepting = true;
    return look;
}

// Completion counts even on a stopped printer. A canceled or aborted job has ended without a page
// when impressions are 0 or -1, but 1 gives PRINT_PAGE_DONE. No answer decides nothing, so the
// wait goes on.
TEST(PrintFate, ALookSaysPrintedOnlyWhenCompletedAndNotPrintedOnlyWhenEndedWithNoPage)
{
    print_look unanswered{};
    snprintf(unanswered.error, sizeof unanswered.error, "connection refused");
    // Refusing new jobs says nothing about the one already printing, so this must go on, and the
    // printer's message must not turn up as a reason.
    print_look refusing = answered(IPP_JSTATE_PROCESSING, 0, IPP_PSTATE_PROCESSING);
    refusing.accepting = false;
    snprintf(refusing.printer_message, sizeof refusing.printer_message, "Closed for the day");
    print_look stopped = answered(IPP_JSTATE_PENDING, -1, IPP_PSTATE_STOPPED);
    snprintf(stopped.printer_reason, sizeof stopped.printer_reason, "paused");
    // The copy keeps the reason "paused", so this case shows that the printer's message is
    // preferred when both are there.
    print_look stopped_said = stopped;
    snprintf(stopped_said.printer_message, sizeof stopped_said.printer_message, "Out of paper");
    print_look aborted_said = answered(IPP_JSTATE_ABORTED, 0, IPP_PSTATE_IDLE);
    snprintf(aborted_said.printer_message, sizeof aborted_said.printer_message, "Jammed");
    struct {
        const char *what;
        print_look look;
        print_verdict verdict;
        const char *reason;
    } cases[] = {
        {"completed", answered(IPP_JSTATE_COMPLETED, 1, IPP_PSTATE_IDLE), PRINT_COMPLETED, ""},
        {"completed on a stopped printer", answered(IPP_JSTATE_COMPLETED, -1, IPP_PSTATE_STOPPED),
         PRINT_COMPLETED, ""},
        {"no answer", unanswered, PRINT_GOES_ON, ""},
        {"printing", answered(IPP_JSTATE_PROCESSING, 0, IPP_PSTATE_PROCESSING), PRINT_GOES_ON, ""},
        {"not accepting new jobs", refusing, PRINT_GOES_ON, ""},
        {"canceled, no page", answered(IPP_JSTATE_CANCELED, 0, IPP_PSTATE_IDLE), PRINT_ENDED,
         "the job was canceled"},
        {"canceled, pages not reported", answered(IPP_JSTATE_CANCELED, -1, IPP_PSTATE_IDLE),
         PRINT_ENDED, "the job was canceled"},
        {"aborted", aborted_said, PRINT_ENDED, "the printer gave the job up: Jammed"},
        {"canceled after a page", answered(IPP_JSTATE_CANCELED, 1, IPP_PSTATE_IDLE),
         PRINT_PAGE_DONE, "canceled after a page"},
        {"aborted after a page", answered(IPP_JSTATE_ABORTED, 1, IPP_PSTATE_IDLE), PRINT_PAGE_DONE,
         "the printer gave the job up after a page"},
        {"held", answered(IPP_JSTATE_HELD, 0, IPP_PSTATE_IDLE), PRINT_JOB_FAILED,
         "the job is held"},
        {"stopped", stopped, PRINT_JOB_FAILED, "the printer is stopped (paused)"},
        {"stopped, in its words", stopped_said, PRINT_JOB_FAILED,
         "the printer is stopped (Out of paper)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        char reason[PRINT_TEXT_SIZE] = "";
        EXPECT_EQ(print_judge(&c.look, reason, sizeof reason), c.verdict);
        EXPECT_STREQ(reason, c.reason);
    }
}

// The service flag changes the words for a refused connection, the 5 is the number of seconds
// quoted when no answer came, and an error of no known kind passes on the system's own text.
TEST(PrintFate, AFailedConnectionInTheUsersWords)
{
    struct {
        print_failure what;
        bool service;
        const char *words;
    } cases[] = {
        {PRINT_NO_ANSWER, false, "no answer in 5 s"},
        {PRINT_NO_HOST, false, "no such host printer.example"},
        {PRINT_REFUSED, false, "connection refused"},
        {PRINT_REFUSED, true, "the print service is not running"},
        {PRINT_OTHER_ERROR, false, "Network is unreachable"},
    };
    for (const auto &c : cases) {
        // Left unset, unlike the buffer in the test above, so the function has to write the words
        // in each case.
        char reason[PRINT_TEXT_SIZE];
        print_failure_words(c.what, "printer.example", 5, c.service, "Network is unreachable",
                            reason, sizeof reason);
        EXPECT_STREQ(reason, c.words);
    }
}
