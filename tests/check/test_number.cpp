// test_number.cpp — the number the first check of a run offers: --first-number's value, and
// the number after the last numbered check of CHECK.LOG.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "check_number.h"
#include "test_support.h"

namespace {

using FirstNumber = InFreshFolder;

TEST(FirstNumberOption, TakesANumberOfUpToEightPlacesOrLog)
{
    // The minus sign takes one of the eight places: -9999999 is taken, -99999999 is refused. A
    // refused value expects 1 and false, what an untouched first_number holds, and so does the
    // number beside "log".
    const struct {
        const char *value;
        bool taken;
        long number;
        bool from_log;
    } cases[] = {
        {"1001", true, 1001, false},
        {"0", true, 0, false},
        {"-5", true, -5, false},
        {"99999999", true, 99999999, false},
        {"-9999999", true, -9999999, false},
        {"999999999", false, 1, false},
        {"-99999999", false, 1, false},
        {"log", true, 1, true},
        {"1000000000", false, 1, false},
        {"-100000000", false, 1, false},
        {"12a", false, 1, false},
        {" 12", false, 1, false},
        {"+12", false, 1, false},
        {"LOG", false, 1, false},
        {"99999999999999999999", false, 1, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // Made anew for each case, so that a value taken earlier cannot pass for the default after
        // a refusal.
        struct first_number first;
        char problem[200] = "";
        EXPECT_EQ(first_number_take(&first, "--first-number", c.value, problem, sizeof problem),
                  c.taken);
        EXPECT_EQ(first.number, c.number);
        EXPECT_EQ(first.from_log, c.from_log);
        if (!c.taken) {
            EXPECT_EQ(std::string(problem), std::string("'--first-number' takes a check number of "
                                                        "up to eight places, or log, not '") +
                                                c.value + "'");
        }
    }
}

// A log line with the number given and the columns the check writer writes.
std::string line(const char *number)
{
    // The widths, the blanks between them and the line end come to 101 bytes, so 160 holds any
    // number of up to eight characters.
    char text[160];
    snprintf(text, sizeof text, "%-8s %-15s %-40s %12s %-20s\r\n", number, "Jan. 5    27", "X",
             "46.52", "");
    return text;
}

TEST_F(FirstNumber, IsTheOneAfterTheLastCheckOfTheLogWhoseNumberIsAllDigits)
{
    // Lines whose number is not all digits are passed over: after 1041 and VOID the next is 1042.
    // 99999999 gives 1, as its successor would need nine places. A last line without its line end
    // still counts, and nothing after the 0x1A byte does.
    const struct {
        const char *what;
        std::string log;
        long next;
    } cases[] = {
        {"an empty log", "", 1},
        {"a numeric last line", line("1041") + line("1042"), 1043},
        {"a last line of letters", line("1041") + line("VOID"), 1042},
        {"no line all digits", line("ABC") + line("12AB") + line("-5"), 1},
        {"eight digits", line("99999999"), 1},
        {"a number typed after a blank", line(" 12"), 13},
        {"a last line torn off", line("1041") + "1042     Jan.", 1043},
        {"the end of a DOS text file", line("1041") + "\x1A" + line("2000"), 1042},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("CHECK.LOG", std::ios::binary | std::ios::trunc) << c.log;
        EXPECT_EQ(number_after_log("CHECK.LOG"), c.next);
        struct first_number first;
        // Set by hand, as taking the value "log" would leave it.
        first.from_log = true;
        first_number_learn(&first, "CHECK.LOG");
        EXPECT_EQ(first.number, c.next);
    }
    EXPECT_EQ(number_after_log("NO.LOG"), 1) << "no log: the first check";
}

TEST_F(FirstNumber, ALogThatCannotBeReadEndsTheRunBeforeTheScreen)
{
    // A directory under the log's name fails to read even for root, whom file permissions would
    // not stop.
    ASSERT_EQ(mkdir("CHECK.LOG", 0755), 0);
    struct first_number first;
    first.from_log = true;
    // The call runs in a child process, so its exit with status 2 does not end the tests.
    EXPECT_EXIT(first_number_learn(&first, "CHECK.LOG"), testing::ExitedWithCode(2),
                "veldran: --first-number log: cannot read CHECK.LOG: Is a directory\n");
}

} // namespace
