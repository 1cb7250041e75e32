// log_test_match.cpp — the reconciliation's rules over small logs and statements: numbers
// that repeat, dates within a day, undated lines, a payment that never takes a line dated
// after it unless nothing else fits, amounts that differ, checks cleared twice or never
// logged, leading zeros, the ages of outstanding checks, and the rows that dates show.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "reconcile_match.h"

namespace {

log_check logged(long line, const char *number, log_day day, money_cents cents)
{
    log_check c{};
    c.line = line;
    snprintf(c.number, sizeof c.number, "%s", number);
    c.day = day;
    c.cents = cents;
    return c;
}

bank_check paid(const char *number, log_day posted, money_cents cents)
{
    bank_check b{};
    snprintf(b.number, sizeof b.number, "%s", number);
    b.posted = posted;
    b.cents = cents;
    return b;
}

// Each group's rows as "log line/bank number", in order.
std::map<int, std::vector<std::string>> groups_of(const std::vector<log_check> &log,
                                                  const statements &bank, const reconciliation &r)
{
    // Keyed by group, so a test can look at one group without regard to how the groups are
    // interleaved. Asking for a group that has no rows gives an empty vector.
    std::map<int, std::vector<std::string>> groups;
    for (const match_row &row : r.rows) {
        // A negative index means that side of the row is missing: "1/-" is a logged check with no
        // payment, "-/600" a payment with no logged check.
        std::string line = row.check >= 0 ? std::to_string(log[size_t(row.check)].line) : "-";
        std::string number = row.bank >= 0 ? bank.checks[size_t(row.bank)].number : "-";
        groups[row.group].push_back(line + "/" + number);
    }
    return groups;
}

TEST(Match, EachRuleOfTheReconciliation)
{
    const log_day undated{0, 0, 0};
    std::vector<log_check> log = {
        logged(1, "106", {2026, 1, 9}, 1500),  logged(2, "106", {2026, 12, 20}, 1500),
        logged(3, "200", {2026, 12, 1}, 700),  logged(4, "200", {2026, 12, 23}, 700),
        logged(5, "300", undated, 500),        logged(6, "400", {2026, 12, 2}, 1000),
        logged(7, "500", {2026, 12, 3}, 2000), logged(8, "700", {2026, 12, 4}, 300),
        logged(9, "900", {2026, 12, 5}, 999),  logged(10, "900", {2026, 12, 6}, 1500),
        logged(11, "800", {2026, 7, 3}, 100),  logged(12, "801", {2026, 7, 4}, 100),
        logged(13, "802", {2027, 1, 1}, 100),  logged(14, "320", {2026, 11, 3}, 800),
        logged(15, "330", {2026, 12, 9}, 900), logged(16, "330", {2026, 12, 10}, 900),
        logged(17, "350", {2026, 12, 1}, 100), logged(18, "350", {2027, 1, 5}, 200),
        logged(19, "360", undated, 50),        logged(20, "360", {2027, 2, 1}, 50),
    };
    statements bank;
    bank.files.push_back(statement_file{"s", {2026, 12, 1}, {2026, 12, 31}});
    bank.checks = {
        paid("106", {2026, 12, 22}, 1500),      // the later of two lines that fit
        paid("200", {2026, 12, 22}, 700),       // a line dated a day after: midnight crossed
        paid("300", {2026, 12, 9}, 500),        // an undated line
        paid("400", {2026, 12, 9}, 1001),       // a cent more
        paid("500", {2026, 12, 9}, 2000),       // once ...
        paid("500", {2026, 12, 19}, 2000),      // ... and again
        paid("600", {2026, 12, 9}, 4200),       // never logged
        paid("0000000700", {2026, 12, 9}, 300), // zero-filled
        paid("900", {2026, 12, 10}, 1501),      // another amount, posted first ...
        paid("900", {2026, 12, 11}, 999),       // ... then the one that matches exactly
        paid("320", {2025, 12, 10}, 800),       // a year before its only line: paid early
        paid("330", {2026, 12, 9}, 900),        // the line of the day before the day after
        paid("350", {2026, 12, 9}, 200),        // the amount of a later line only: differs
        paid("360", {2026, 12, 9}, 50),         // an undated line before a later one
    };
    reconciliation r;
    reconcile(log, &bank, nullptr, &r);
    auto groups = groups_of(log, bank, r);
    EXPECT_EQ(groups[GROUP_CLEARED],
              (std::vector<std::string>{"5/300", "7/500", "8/0000000700", "15/330", "19/360",
                                        "9/900", "2/106", "4/200"}));
    EXPECT_EQ(groups[GROUP_DIFFERS], (std::vector<std::string>{"6/400", "17/350", "10/900"}));
    EXPECT_EQ(groups[GROUP_EARLY], std::vector<std::string>{"14/320"});
    EXPECT_LT(r.cleared_by[13], -1) << "paid before its date: neither cleared nor outstanding";
    EXPECT_EQ(groups[GROUP_NOT_IN_LOG], (std::vector<std::string>{"-/600"}));
    EXPECT_EQ(groups[GROUP_TWICE], (std::vector<std::string>{"7/500"}));
    EXPECT_EQ(groups[GROUP_OUTSTANDING],
              (std::vector<std::string>{"1/-", "3/-", "11/-", "12/-", "16/-"}));
    EXPECT_TRUE(needs_a_look(&r));
    EXPECT_EQ(r.cleared_by[1], 0);
    EXPECT_LT(r.cleared_by[5], -1) << "paid for another amount: not cleared, not outstanding";
    std::map<long, std::pair<long, bool>> ages;
    for (const match_row &row : r.rows)
        if (row.group == GROUP_OUTSTANDING)
            ages[log[size_t(row.check)].line] = {row.age, row.stale};
    EXPECT_EQ(ages[11], std::make_pair(181L, true));
    EXPECT_EQ(ages[12], std::make_pair(180L, false)) << "stale only past 180 days";
    EXPECT_EQ(ages[1], std::make_pair(356L, true));
}

TEST(Match, OutstandingChecksAloneNeedNoLookAndNoEndDateLeavesNoneOutstanding)
{
    std::vector<log_check> log = {logged(1, "1", {2020, 1, 1}, 100)};
    statements bank;
    bank.files.push_back(statement_file{"s", {2026, 12, 1}, {2026, 12, 31}});
    reconciliation r;
    reconcile(log, &bank, nullptr, &r);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_TRUE(r.rows[0].stale);
    // Even a check years old is no reason for a look while it is merely outstanding.
    EXPECT_FALSE(needs_a_look(&r));
    // Without an end date there is no day to count an age to. The same r is passed again, so the
    // empty rows also show that the earlier run's row is gone.
    bank.files[0].end = log_day{0, 0, 0};
    reconcile(log, &bank, nullptr, &r);
    EXPECT_TRUE(r.rows.empty());
}

TEST(Match, AVoidedCheckThatClearedIsToldAndNeverOutstanding)
{
    std::vector<log_check> log = {logged(1, "301", {2026, 12, 1}, 500),
                                  logged(2, "302", {2026, 12, 2}, 600)};
    statements bank;
    bank.files.push_back(statement_file{"s", {2026, 12, 1}, {2026, 12, 31}});
    bank.checks = {paid("301", {2026, 12, 9}, 500), paid("0399", {2026, 12, 9}, 700),
                   paid("398", {2026, 12, 9}, 800)};
    // The first list has one flag for each line of the log, the second holds numbers with no line.
    // "#399" has to match the bank's "0399", so leading zeros do not count here either.
    void_marks voids{{1, 1}, {"#399"}}; // 301 and 302 voided; 399 a spoiled blank
    reconciliation r;
    reconcile(log, &bank, &voids, &r);
    auto groups = groups_of(log, bank, r);
    EXPECT_EQ(groups[GROUP_VOIDED_CLEARED], (std::vector<std::string>{"1/301", "-/0399"}));
    EXPECT_EQ(groups[GROUP_NOT_IN_LOG], std::vector<std::string>{"-/398"});
    EXPECT_TRUE(groups[GROUP_CLEARED].empty());
    EXPECT_TRUE(groups[GROUP_OUTSTANDING].empty()) << "302 is voided, not outstanding";
    // The payment did come, but a value below -1 keeps the voided check from passing for a cleared
    // one.
    EXPECT_LT(r.cleared_by[0], -1) << "no export marks it cleared";
    EXPECT_TRUE(needs_a_look(&r));
}

// The dates choose the rows shown, never the matching: a payment of a check dated outside
// them is no "cleared, not in the log", and the outstanding total stays the whole log's.
TEST(Match, TheDatesChooseTheRowsShownAndTheWholeLogIsMatched)
{
    std::vector<log_check> log = {
        logged(1, "101", {2026, 10, 28}, 1000), logged(2, "102", {2026, 11, 3}, 2000),
        logged(3, "103", {2026, 9, 15}, 3000), logged(4, "104", {2026, 11, 20}, 4000)};
    statements bank;
    bank.files.push_back(statement_file{"s", {2026, 11, 1}, {2026, 11, 30}});
    bank.checks = {paid("101", {2026, 11, 5}, 1000), paid("102", {2026, 11, 10}, 2000),
                   paid("199", {2026, 10, 30}, 500), paid("198", {2026, 11, 30}, 600)};
    reconciliation r;
    reconcile(log, &bank, nullptr, &r);
    const log_day since{2026, 11, 1}, none{0, 0, 0};
    reconcile_show(&r, log, &bank, &since, &none);
    auto groups = groups_of(log, bank, r);
    EXPECT_EQ(groups[GROUP_CLEARED], (std::vector<std::string>{"1/101", "2/102"}))
        << "101, of October, was paid within the dates";
    EXPECT_EQ(groups[GROUP_NOT_IN_LOG], std::vector<std::string>{"-/198"}) << "199 was paid before";
    EXPECT_EQ(groups[GROUP_OUTSTANDING], std::vector<std::string>{"4/-"});
    EXPECT_EQ(r.outstanding, 7000) << "103 is outstanding, shown or not";
    EXPECT_EQ(r.cleared_by[0], 0);
}

} // namespace
