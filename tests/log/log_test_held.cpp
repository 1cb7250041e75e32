// log_test_held.cpp — the log held compactly: every check's texts read back as they were
// given, through the store's and the payees' table's growth, a payee kept once however
// many checks it is paid by, and an undated check's date text kept beside its number.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "log_held.h"

namespace {

log_check check_of(int k)
{
    log_check c{};
    snprintf(c.number, sizeof c.number, "%d", 1000 + k);
    // Payees that repeat (every third check pays one of five) among ones seen once; the
    // UTF-8 of a payee's last letters as the log's code page gives them.
    if (k % 3 == 0)
        snprintf(c.payee, sizeof c.payee, "REGULAR %d", k % 5);
    else
        snprintf(c.payee, sizeof c.payee, "PAYEE %d CAF\xc3\x89", k);
    bool undated = k % 7 == 0;
    c.day = undated ? log_day{0, 0, 0} : log_day{2026, 1 + k % 12, 1 + k % 28};
    snprintf(c.date_text, sizeof c.date_text, undated ? "SEE MEMO %d" : "%02d/%02d     26", k,
             k % 28);
    c.cents = 100 + k;
    return c;
}

TEST(HeldLog, EachCheckReadsBackAndARepeatedPayeeIsKeptOnce)
{
    std::vector<log_check> log;
    for (int k = 0; k < 3000; k++)
        log.push_back(check_of(k));
    std::vector<char> voided(log.size());
    voided[5] = voided[2999] = 1;
    held_log held;
    held_of(log, &voided, &held);
    ASSERT_EQ(held.checks.size(), log.size());
    for (size_t k = 0; k < log.size(); k++) {
        SCOPED_TRACE(k);
        EXPECT_STREQ(held_number(&held, k), log[k].number);
        EXPECT_STREQ(held_payee(&held, k), log[k].payee);
        EXPECT_STREQ(held_date_text(&held, k), log[k].day.year == 0 ? log[k].date_text : "");
        EXPECT_EQ(held.checks[k].cents, log[k].cents);
        EXPECT_EQ(held.checks[k].day.day, log[k].day.day);
        EXPECT_EQ(held.checks[k].voided, k == 5 || k == 2999);
    }
    EXPECT_EQ(held.checks[3].payee_at, held.checks[18].payee_at); // REGULAR 3 both
    EXPECT_NE(held.checks[3].payee_at, held.checks[6].payee_at);
    EXPECT_EQ(held.payee_count, 5u + 2000u);
}

TEST(HeldLog, AnEmptyPayeeAndAnUndatedCheckWithNoDateText)
{
    log_check blank{};
    snprintf(blank.number, sizeof blank.number, "7");
    held_log held;
    held_add(&held, &blank);
    held_add(&held, &blank);
    EXPECT_STREQ(held_number(&held, 1), "7");
    EXPECT_STREQ(held_payee(&held, 1), "");
    EXPECT_STREQ(held_date_text(&held, 1), "");
    EXPECT_EQ(held.checks[0].payee_at, held.checks[1].payee_at);
}

} // namespace
