// test_log_columns.cpp — the line a printed check leaves in CHECK.LOG: each field at its
// column, padded to its width, the amount right-aligned, and a line that does not fit
// refused whole; and the year that a two-digit year names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "check_form.h"
#include "log_columns.h"

namespace {

form a_check(void)
{
    form c{};
    strcpy(c.number, "103");
    strcpy(c.date, "Dec. 24,  2026");
    strcpy(c.payee, "Jo Doe");
    strcpy(c.dollars, "46.52");
    strcpy(c.item, "rent");
    return c;
}

TEST(LogColumns, EachFieldStandsAtItsColumnAndTheLineEndsInCrLf)
{
    form c = a_check();
    char line[200];
    int n = log_line_text(line, sizeof line, &c);
    ASSERT_EQ(n, LOG_MEMO_AT + LOG_MEMO_WIDTH + 2);
    std::string text(line, static_cast<size_t>(n));
    EXPECT_EQ(text.substr(LOG_NUMBER_AT, LOG_NUMBER_WIDTH + 1), "103      ");
    EXPECT_EQ(text.substr(LOG_DATE_AT, LOG_DATE_WIDTH), "Dec. 24,  2026 ");
    EXPECT_EQ(text.substr(LOG_DATE_AT + LOG_DATE_YEAR_AT, 4), "2026");
    EXPECT_EQ(text.substr(LOG_PAYEE_AT, 7), "Jo Doe ");
    EXPECT_EQ(text.substr(LOG_AMOUNT_AT - 1, LOG_AMOUNT_WIDTH + 2), "        46.52 ");
    EXPECT_EQ(text.substr(LOG_MEMO_AT), "rent                \r\n");
    money_cents cents = 0;
    ASSERT_TRUE(log_amount_read(text.substr(LOG_AMOUNT_AT, LOG_AMOUNT_WIDTH).c_str(), &cents));
    EXPECT_EQ(cents, 4652);
}

TEST(LogColumns, ALineThatDoesNotFitIsRefusedAndALongMemoRunsOn)
{
    form c = a_check();
    char line[200];
    int whole = log_line_text(line, sizeof line, &c);
    EXPECT_EQ(log_line_text(line, static_cast<size_t>(whole), &c), -1) << "no room for the NUL";
    EXPECT_EQ(log_line_text(line, static_cast<size_t>(whole) + 1, &c), whole);
    strcpy(c.item, "a memo of twenty-five.");
    EXPECT_EQ(log_line_text(line, sizeof line, &c), LOG_MEMO_AT + 22 + 2);
}

TEST(LogColumns, ATwoDigitYearIsReadAsPosixReadsIt)
{
    const int cases[][2] = {{0, 2000},  {5, 2005},  {26, 2026}, {68, 2068},
                            {69, 1969}, {75, 1975}, {99, 1999}};
    for (const auto &c : cases)
        EXPECT_EQ(log_year_of(c[0]), c[1]) << c[0];
}

} // namespace
