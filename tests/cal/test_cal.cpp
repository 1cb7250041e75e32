// test_cal.cpp — the calibration page: its job's start and end, where its rulers and marks
// land (read back through a small model of the printer's cursor), and how it reaches PRN;
// the specimen check and the command line of the built program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>

#include "cal_page.h"
#include "cal_test_run.h"
#include "check_print.h"
#include "check_session.h"
#include "check_start.h"
#include "console.h"
#include "test_support.h"

namespace {

std::string job_bytes()
{
    char *data = nullptr;
    size_t size = 0;
    FILE *mem = open_memstream(&data, &size);
    EXPECT_NE(mem, nullptr);
    EXPECT_GE(cal_page(mem), 0);
    fclose(mem);
    std::string bytes(data, size);
    free(data);
    return bytes;
}

// The printed sheet as the printer builds it: ESC&a#R and ESC&a#C move the cursor (in
// rows and in columns as sent), every other byte is a character that takes one column.
// A character put where another already stands makes the test fail.
struct sheet {
    std::map<std::pair<int, int>, char> marks; // (row, column as sent) -> character
    std::string commands;                      // every escape sequence other than moves
};

sheet print(const std::string &job)
{
    sheet s;
    int row = 0, column = 0;
    for (size_t i = 0; i < job.size(); i++) {
        if (job[i] != '\033') {
            bool fresh = s.marks.emplace(std::make_pair(row, column), job[i]).second;
            EXPECT_TRUE(fresh) << "overprint at row " << row << ", column " << column;
            column++;
            continue;
        }
        size_t end = job.find_first_of("RCLDHE", i + 1); // every command this job uses
        EXPECT_NE(end, std::string::npos);
        std::string cmd = job.substr(i, end - i + 1);
        if (cmd.rfind("\033&a", 0) == 0 && (cmd.back() == 'R' || cmd.back() == 'C'))
            (cmd.back() == 'R' ? row : column) = std::stoi(cmd.substr(3));
        else
            s.commands += cmd;
        i = end;
    }
    return s;
}

// What stands at a row and a column written as in VELDRAN.CFG (sent as column + 2).
std::string at(const sheet &s, int row, int config_column, int width = 1)
{
    std::string text;
    for (int c = config_column; c < config_column + width; c++) {
        auto it = s.marks.find({row, c + 2});
        text += it == s.marks.end() ? '_' : it->second;
    }
    return text;
}

} // namespace

TEST(CalPage, IsOneJobWithTheCheckSettingsAndTheReset)
{
    std::string job = job_bytes();
    ASSERT_EQ(job.rfind("\033&l0L\033&l12D\033&a0R", 0), 0u) << "starts like a check job";
    ASSERT_GE(job.size(), 2u);
    EXPECT_EQ(job.substr(job.size() - 2), "\033E");
    // Only the job's own start and reset: no pitch, so columns are those of a check job.
    EXPECT_EQ(print(job).commands, "\033&l0L\033&l12D\033E");
}

TEST(CalPage, RulersAndMarksStandAtTheirConfigPositions)
{
    sheet s = print(job_bytes());
    // clang-format off
    struct {
        int row, column, width;
        const char *text;
    } cases[] = {
        {10, 0, 2, "10"},  // even rows numbered at the left edge...
        {11, 3, 2, "11"},  // ...odd rows three columns on
        {0, 0, 2, " 0"},   {7, 3, 2, " 7"},   {35, 3, 2, "35"},
        {10, 73, 2, "10"}, {11, 76, 2, "11"}, // and again at the right
        {0, 50, 1, "5"},   {2, 50, 1, "0"},   // column 50: tens over units at the top
        {0, 6, 10, "....1....+"},
        {2, 6, 6, "678901"}, {2, 71, 1, "1"},
        {5, 15, 1, "+"},   {5, 20, 1, "2"},   {7, 30, 6, ".    ."}, {34, 70, 1, "."},
        {35, 70, 1, "7"},  {37, 6, 3, "678"}, {37, 70, 1, "0"}, // units again at the bottom
        {2, 5, 1, "_"},    {2, 72, 1, "_"},   {36, 20, 1, "_"}, // nothing outside the grid
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(at(s, c.row, c.column, c.width), c.text)
            << "row " << c.row << ", column " << c.column;
}

TEST(CalPage, EveryFifthRowAndColumnIsALineWithADotAtEachStep)
{
    sheet s = print(job_bytes());
    for (int row = CAL_FIRST_ROW; row <= CAL_LAST_ROW; row++)
        for (int column = CAL_FIRST_COL; column <= CAL_LAST_COL; column++) {
            bool on_line = row % 5 == 0 || column % 5 == 0 || row == CAL_TOP_UNITS_ROW;
            std::string mark = at(s, row, column);
            // Between the lines the paper stays clear, or the dots run together.
            ASSERT_EQ(mark != " " && mark != "_", on_line)
                << "row " << row << ", column " << column;
        }
}

TEST(CalPage, LabelsArePlacedWithTheCheckJobsCommands)
{
    std::string job = job_bytes();
    // Row 10's number: the row as configured, column 0 sent as 2; then its marks from
    // column 6, sent as 8, to the tens digit of column 50.
    EXPECT_NE(job.find("\033&a10R\033&a2C10\033&a8C....1....+....2....+....3....+....4"
                       "....+....5"),
              std::string::npos);
    // Row 11: its number three columns on, then a dot on each column line.
    EXPECT_NE(job.find("\033&a11R\033&a5C11\033&a8C    .    .    ."), std::string::npos);
}

class CalPrint : public InFreshFolder {
  protected:
    std::string dir;
    void SetUp() override
    {
        InFreshFolder::SetUp();
        dir = folder_.string();
    }
};

TEST_F(CalPrint, AppendsOneJobAfterWhatPrnHolds)
{
    std::string prn = dir + "/PRN";
    std::ofstream(prn, std::ios::binary) << "earlier job\033E";
    EXPECT_EQ(cal_print(prn.c_str()), 0);
    EXPECT_EQ(slurp(prn), "earlier job\033E" + job_bytes());
}

TEST_F(CalPrint, FailuresAreReportedWithStatusOne)
{
    std::string missing = dir + "/no/such/PRN";
    testing::internal::CaptureStderr();
    EXPECT_EQ(cal_print(missing.c_str()), 1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open " + missing),
              std::string::npos);

    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    testing::internal::CaptureStderr();
    EXPECT_EQ(cal_print("/dev/full"), 1); // opens, but every write fails
    EXPECT_NE(testing::internal::GetCapturedStderr().find("did not reach /dev/full"),
              std::string::npos);
}

static bool exists(const char *path) { return access(path, F_OK) == 0; }

// veldran-cal itself, run in the test's folder.
class CalProgram : public InFreshFolder {};

static std::string format_job(const char *format, ...) __attribute__((format(printf, 1, 2)));
static std::string format_job(const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The specimen goes through the check job's table at the folder's positions (the columns
// sent as configured + 2, the words compressed), is the very job print_check sends for
// the same texts, and leaves the log and the numbering alone.
TEST_F(CalProgram, CheckWritesOneSpecimenJobAtTheConfiguredPositions)
{
    spill("VELDRAN.CFG", "1 52\r\n6 18\r\n7 58\r\n10 11\r\n19 13\r\n");
    spill("PRN", "earlier job\033E");
    spill("CHECK.LOG", "old line\r\n");
    cal_ran r = cal_run("--check");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "The specimen check went to PRN.\n");
    std::string job = slurp("PRN").substr(strlen("earlier job\033E"));

    read_config(&printer_layout);
    struct form c;
    spill("PRN", "");
    ASSERT_EQ(cal_specimen(&printer_layout, &c), 0);
    EXPECT_NE(std::string(c.date).find("SAMPLE"), std::string::npos);
    EXPECT_NE(std::string(c.amount).find("SAMPLE"), std::string::npos);
    EXPECT_GE(strlen(c.amount), 43u) << "the words need the compressed pitch";
    EXPECT_EQ(job, format_job("\033&l0L\033&l12D\033&a1R\033&a54C%s\033&a6R\033&a20C%s\033&a60C%s"
                              "\033&a10R\033&a13C\033(s16.66H%s\033(s10H\033&a19R\033&a15C%s\033E",
                              c.date, c.payee, c.dollars, c.amount, c.item));
    EXPECT_EQ(slurp("CHECK.LOG"), "old line\r\n");

    static session s; // large
    s = session{};
    s.check = c;
    spill("PRN", "");
    console_type(" "); // loads the check
    ASSERT_EQ(print_check(&s), 0);
    console_headless(); // lets go of PRN
    EXPECT_EQ(slurp("PRN"), job) << "a real check with these texts prints the same job";
}

TEST_F(CalProgram, CommandLine)
{
    for (const char *args : {"--help", "-h", "--check --help"}) {
        SCOPED_TRACE(args);
        cal_ran help = cal_run(args);
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("Usage: veldran-cal [--check] [--printer DEST]", 0), 0u)
            << help.out;
        EXPECT_FALSE(exists("PRN"));
    }
    cal_ran version = cal_run("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, std::string("veldran-cal ") + VELDRAN_VERSION + "\n");
    // Nothing that it does not know prints a page.
    const struct {
        const char *args, *said;
    } refused[] = {
        {"--bogus", "veldran-cal: unknown option '--bogus'"},
        {"--check=yes", "veldran-cal: unknown option '--check=yes'"},
        {"-c", "veldran-cal: unknown option '-c'"},
        {"PRN", "veldran-cal: unexpected argument 'PRN'"},
        {"--check extra", "veldran-cal: unexpected argument 'extra'"},
        {"--printer-timeout 4",
         "veldran-cal: '--printer-timeout' takes 5 to 3600 seconds, not '4'"},
        {"--printer", "veldran-cal: option '--printer' needs a value"},
    };
    for (const auto &bad : refused) {
        SCOPED_TRACE(bad.args);
        cal_ran r = cal_run(bad.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  std::string(bad.said) +
                      "\nUsage: veldran-cal [--check] [--printer DEST] [--printer-format pcl|pdf] "
                      "[--printer-timeout S] [--paper a4]\n");
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(exists("PRN"));
    }
    cal_ran unconfigured = cal_run("--check");
    EXPECT_EQ(unconfigured.status, 1);
    EXPECT_NE(unconfigured.err.find("no VELDRAN.CFG"), std::string::npos) << unconfigured.err;
    EXPECT_FALSE(exists("PRN"));
}

// A VELDRAN.CFG that is no file to read is refused as a missing one is, with its reason,
// and nothing is printed: the program, not the reader, ends the run.
TEST_F(CalProgram, ALayoutThatCannotBeReadEndsTheCheckWithItsReason)
{
    ASSERT_EQ(mkdir("VELDRAN.CFG", 0700), 0);
    cal_ran r = cal_run("--check");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("veldran-cal: no VELDRAN.CFG in this folder: ") +
                         strerror(EISDIR) + "\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(exists("PRN"));
}
