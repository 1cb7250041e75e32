// log_test_date.cpp — the date texts of the check log and the days they name, and the ISO
// dates of the register's options.
#include <gtest/gtest.h>

#include <string>

#include "log_date.h"

namespace {

std::string iso_of(const char *text)
{
    log_day day{1, 1, 1};
    bool named = log_date_read(text, &day);
    char iso[16];
    iso_date_text(&day, iso, sizeof iso);
    EXPECT_EQ(named, iso[0] != '\0') << text;
    return iso;
}

TEST(LogDate, EachDateTextOfTheLogNamesItsDayOrNone)
{
    const struct {
        const char *text, *iso;
    } cases[] = {
        // A typed month and day, then the two-digit year typed after it.
        {"12/25     92", "1992-12-25"},
        {"1/5       93", "1993-01-05"},
        {"12-25     92", "1992-12-25"},
        {"12.25     92", "1992-12-25"},
        {"1/9       26", "2026-01-09"},
        // Two digits as %y reads them, one digit too.
        {"1/5       69", "1969-01-05"},
        {"1/5       68", "2068-01-05"},
        {"1/5       00", "2000-01-05"},
        {"1/5       5", "2005-01-05"},
        // The system date, with the year in two digits or as the year less 1900.
        {"Dec. 22   92", "1992-12-22"},
        {"Dec. 22   26", "2026-12-22"},
        {"Dec. 22   126", "2026-12-22"},
        {"Jan. 5    100", "2000-01-05"},
        {"Sept. 30  92", "1992-09-30"},
        {"May 3     92", "1992-05-03"},
        {"March 31  99", "1999-03-31"},
        {"june 1    92", "1992-06-01"},
        // A year typed into the month and day, with nothing or the same at the year.
        {"12/25/92", "1992-12-25"},
        {"1/5/1992", "1992-01-05"},
        {"12/25/92  92", "1992-12-25"},
        // Leap days.
        {"2/29      92", "1992-02-29"},
        {"2/29      100", "2000-02-29"},
        // No day: free text, out of range, no year, years that disagree, odd names.
        {"rent", ""},
        {"", ""},
        {"13/45     26", ""},
        {"2/29      93", ""},
        {"4/31      92", ""},
        {"0/5       92", ""},
        {"12/0      92", ""},
        {"123/5     92", ""},
        {"12/25", ""},
        {"12/25     ", ""},
        {"12/25     ab", ""},
        {"12/25     9a", ""},
        {"12/25/92  93", ""},
        {"12/25/9   ", ""},
        {"Ma 5      92", ""},
        {"Decx 5    92", ""},
        {"Dec. 5x   92", ""},
        {"Dec.      92", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(iso_of(c.text), c.iso) << "«" << c.text << "»";
}

TEST(LogDate, IsoDatesAreReadOnlyWhenTheyNameARealDay)
{
    log_day day{};
    ASSERT_TRUE(iso_date_read("2026-01-31", &day));
    EXPECT_EQ(day.year, 2026);
    EXPECT_EQ(day.month, 1);
    EXPECT_EQ(day.day, 31);
    for (const char *wrong : {"2026-1-31", "2026-02-30", "20260131", "2026-01-31x", "",
                              "2026/01/31", "0000-01-01", "2026-13-01", "+026-01-01"})
        EXPECT_FALSE(iso_date_read(wrong, &day)) << wrong;
}

TEST(LogDate, DaysCompareByYearThenMonthThenDay)
{
    log_day a{1992, 12, 31}, b{1993, 1, 1}, c{1993, 1, 2};
    EXPECT_LT(day_compare(&a, &b), 0);
    EXPECT_LT(day_compare(&b, &c), 0);
    EXPECT_GT(day_compare(&c, &a), 0);
    EXPECT_EQ(day_compare(&b, &b), 0);
}

} // namespace
