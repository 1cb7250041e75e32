// log_test_line.cpp — log lines taken apart at their columns: the fields trimmed and made
// UTF-8, the amount in cents, and the lines that are not the log's, each with its reason.
#include <gtest/gtest.h>

#include <string>

#include "log_line.h"
#include "log_test_lines.h"

namespace {

// A line as the reader gets it from the file: the LF gone, the CR still there.
std::string cr_line(const std::string &number, const std::string &date, const std::string &payee,
                    const std::string &amount, const std::string &memo)
{
    return line_of(number, date, payee, amount, memo, "\r");
}

const char *read(const std::string &line, log_check *check)
{
    // The result is nullptr when the line reads, else the reason it was refused; the length goes
    // along, so a CR counts as part of the line.
    return log_line_read(line.data(), line.size(), check);
}

TEST(LogLine, AFullLineGivesTrimmedUtf8FieldsTheCentsAndTheDay)
{
    // The three escapes are single bytes of a DOS code page, so the payee still fills its 40
    // columns; as UTF-8 each takes two bytes.
    std::string line =
        cr_line("7", "Jan. 5    92", "CAF\x82 M\x81LLER \xA4", "46.52", "DINNER FOR 2");
    // The columns are 8 + 15 + 40 + 12 + 20 = 95 with four blanks between them, so 99, and one
    // more for the CR.
    ASSERT_EQ(line.size(), 99u + 1);
    log_check check{};
    ASSERT_EQ(read(line, &check), nullptr);
    EXPECT_STREQ(check.number, "7");
    EXPECT_STREQ(check.date_text, "Jan. 5    92");
    EXPECT_STREQ(check.payee, "CAFé MüLLER ñ");
    EXPECT_STREQ(check.memo, "DINNER FOR 2");
    EXPECT_EQ(check.cents, 4652);
    EXPECT_EQ(check.day.year, 1992);
    EXPECT_EQ(check.day.month, 1);
    EXPECT_EQ(check.day.day, 5);
}

TEST(LogLine, ALongMemoRunsOnAndATrimmedOrCrLessLineStillReads)
{
    log_check check{};
    // This memo has 25 characters, five past its 20 columns, and must come back uncut.
    ASSERT_EQ(read(cr_line("ABC", "rent", "", "5.25", "GROCERIES AND HOUSEHOLD 1"), &check),
              nullptr);
    EXPECT_STREQ(check.memo, "GROCERIES AND HOUSEHOLD 1");
    EXPECT_STREQ(check.number, "ABC");
    EXPECT_STREQ(check.payee, "");
    EXPECT_EQ(check.day.year, 0) << "free text names no day";
    EXPECT_STREQ(check.date_text, "rent");

    // An editor took the trailing blanks and the CR off: the amount still ends the line.
    std::string trimmed = cr_line("8", "12/25     92", "X", "1234.56", "");
    // What stays is 8 + 1 + 15 + 1 + 40 + 1 + 12 = 78 characters, the least a line may have; 77
    // are refused in the next test.
    trimmed.erase(trimmed.find_last_not_of(" \r") + 1);
    ASSERT_EQ(trimmed.size(), 78u);
    // The check still holds the memo of the line before, so the empty memo below shows that
    // reading clears old fields.
    ASSERT_EQ(read(trimmed, &check), nullptr);
    EXPECT_EQ(check.cents, 123456);
    EXPECT_STREQ(check.memo, "");
}

TEST(LogLine, LinesThatAreNotTheLogsAreToldWhy)
{
    std::string good = cr_line("7", "Jan. 5    92", "X", "46.52", "M");
    // One column to the right, the amount's last figure lands at index 78, where the blank before
    // the memo belongs.
    std::string shifted = " " + good;
    std::string tab = good;
    // Index 30 lies inside the payee (25 to 64), so the blanks between the fields stay whole and
    // only the tab is wrong.
    tab[30] = '\t';
    const struct {
        std::string line;
        const char *why;
    } cases[] = {
        {"", "too short for a log line"},
        {"\r", "too short for a log line"},
        {good.substr(0, 77), "too short for a log line"},
        {good.substr(0, 79) + std::string(LOG_MEMO_LIMIT + 1, 'M'), "too long for a log line"},
        {tab, "a control character in the line"},
        {shifted, "no blank between the fields"},
        {cr_line("7", "Jan. 5    92", "X", "12.345", ""),
         "no amount in figures where the amount stands"},
        {cr_line("7", "Jan. 5    92", "X", "ab.cd", ""),
         "no amount in figures where the amount stands"},
        {cr_line("7", "Jan. 5    92", "X", "46", ""),
         "no amount in figures where the amount stands"},
        {cr_line("7", "Jan. 5    92", "X", "1.2.34", ""),
         "no amount in figures where the amount stands"},
        {cr_line("7", "Jan. 5    92", "X", "", ""), "no amount in figures where the amount stands"},
        {cr_line("7", "Jan. 5    92", "X", "4 6.52", ""),
         "no amount in figures where the amount stands"},
    };
    for (const auto &c : cases) {
        log_check check{};
        const char *why = read(c.line, &check);
        EXPECT_STREQ(why, c.why) << "«" << c.line << "»";
    }
}

} // namespace
