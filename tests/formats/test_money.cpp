// test_money.cpp — money as cents: the typed field's reading, rounded to the cent, the log
// column's and the bank's readings of the same figures, and the text of an amount.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "bank_amount.h"
#include "check_money.h"
#include "log_columns.h"

namespace {

struct money_case {
    const char *text;
    money_cents cents;
};

TEST(Money, TypedTextsReadToTheCent)
{
    // Amounts as accepted, exactly. Balances: past two decimals rounded half away from
    // zero, no number at all 0; then blanks and one sign.
    // clang-format off
    const money_case values[] = {
        {"46.52", 4652}, {".75", 75}, {" 999.99", 99999}, {"0999.99", 99999},
        {"777777.77", 77777777}, {"200000.01", 20000001}, {"1234.56", 123456},
        {"12.345", 1235}, {"12.344", 1234}, {"-12.345", -1235}, {"-12.344", -1234},
        {"0.005", 1}, {"-0.005", -1}, {"0.0049", 0}, {"0.995", 100}, {"99.995", 10000},
        {"12.3456789", 1235}, {"12.3", 1230}, {"5.", 500}, {"250", 25000},
        {"-0.00", 0}, {"-0.004", 0}, {"-10.50", -1050}, {"+5.00", 500}, {"-.50", -50},
        {"1.2.34", 120}, {"12a.00", 1200}, {"5.0x", 500}, {"1,234.56", 100},
        {"0x10.00", 0}, {"1e5.00", 100}, {"inf.00", 0}, {"NaN", 0}, {"A250", 0},
        {"", 0}, {".", 0}, {"--5", 0}, {"- 5", 0}, {"+-5", 0}, {"5 1", 500},
        {"\t\n 7", 700}, {"999999999999", 99999999999900},
    };
    // clang-format on
    for (const money_case &c : values)
        EXPECT_EQ(money_read(c.text), c.cents) << "text \"" << c.text << "\"";
}

// Digits beyond what the count holds stop at its limit; those past the cents change nothing.
TEST(Money, LongTextsStopAtTheLimit)
{
    std::string ones(400, '1');
    EXPECT_EQ(money_read(("0." + std::string(400, '0') + "1").c_str()), 0);
    EXPECT_EQ(money_read(("12." + ones).c_str()), 1211);
    EXPECT_EQ(money_read(("000000000000000000001234." + ones).c_str()), 123411);
    EXPECT_EQ(money_read(ones.c_str()), MONEY_LIMIT);
    EXPECT_EQ(money_read(("-" + ones).c_str()), -MONEY_LIMIT);
    EXPECT_EQ(money_read("9999999999999999.995"), MONEY_LIMIT);
}

TEST(Money, TextIsTheCentsWithOneSign)
{
    // clang-format off
    const money_case texts[] = {
        {"0.00", 0}, {"-0.50", -50}, {"0.05", 5}, {"-0.01", -1}, {"12.30", 1230},
        {"74074.88", 7407488}, {"-200000.01", -20000001},
        {"9999999999999999.99", MONEY_LIMIT}, {"-92233720368547758.08", INT64_MIN},
    };
    // clang-format on
    for (const money_case &c : texts) {
        char text[32];
        money_text(c.cents, text, sizeof text);
        EXPECT_STREQ(text, c.text);
    }
}

// Every text of dollars and two cents reads as its cents by each of the three readings and
// is written back as it was.
TEST(Money, DollarsAndTwoCentsReadAlikeEverywhereAndBackAsTyped)
{
    char text[32], back[32];
    for (long v = 0; v <= 99999999; v += 7919) {
        for (int c = 0; c < 100; c += 3) {
            snprintf(text, sizeof text, "%ld.%02d", v, c);
            money_cents typed = money_read(text), logged = -1, banked = -1;
            bool read = log_amount_read(text, &logged) && bank_amount_read(text, false, &banked);
            money_text(typed, back, sizeof back);
            if (!read || typed != v * 100 + c || logged != typed || banked != typed ||
                strcmp(back, text) != 0) {
                ADD_FAILURE() << "\"" << text << "\" read as " << typed << ", " << logged << ", "
                              << banked << ", shown " << back;
                return;
            }
        }
    }
}

TEST(Money, TheLogColumnTakesOnlyASignDollarsAPointAndTwoCents)
{
    const money_case cases[] = {
        {"46.52", 4652}, {".75", 75},   {"-5.00", -500},    {"+5.00", 500},
        {"  0.10 ", 10}, {"-.50", -50}, {"000001.01", 101}, {"99999999999.99", 9999999999999},
    };
    for (const auto &c : cases) {
        money_cents cents = 0;
        ASSERT_TRUE(log_amount_read(c.text, &cents)) << c.text;
        EXPECT_EQ(cents, c.cents) << c.text;
    }
    money_cents cents = 7;
    for (const char *wrong : {"", ".", "5.", "5.0", "5.001", "--5.00", "5.00-", "1e2.00",
                              "5,000.00", "\t5.00", "5.00x"})
        EXPECT_FALSE(log_amount_read(wrong, &cents)) << wrong;
    EXPECT_EQ(cents, 7) << "a refused text leaves the amount as it was";
}

TEST(Money, BankAmountsAreReadToTheCentAndOddOnesRefused)
{
    const struct {
        const char *text;
        bool comma;
        money_cents cents;
    } cases[] = {
        {"-20.50", false, -2050},
        {"(1,234.56)", false, -123456},
        {"$-20.50", false, -2050},
        {"-$20.50", false, -2050},
        {"1,234,567.00", false, 123456700},
        {" .75 ", false, 75},
        {"\t12\r\n", false, 1200},
        {"-87,13", true, -8713},
        {"1.234,56", true, 123456},
        {"1,234.56", true, 123456},
        {"+5.1", false, 510},
        {"999,999,999,999,999.99", false, 99999999999999999},
    };
    for (const auto &c : cases) {
        money_cents cents = 0;
        EXPECT_TRUE(bank_amount_read(c.text, c.comma, &cents)) << c.text;
        EXPECT_EQ(cents, c.cents) << c.text;
    }
    // A bank's text is never cut to fit: figures past any buffer are still refused.
    std::string long_zero = std::string(70, '0') + "1x";
    money_cents cents = 0;
    for (const char *wrong : {"", "-", "$", "12.345", "1,23.00", "12,3456.00", "1.2.3", "ab", "5.",
                              "--", "1,234,56", ",5", "1,", "1000000000000000", long_zero.c_str()})
        EXPECT_FALSE(bank_amount_read(wrong, false, &cents)) << wrong;
}

} // namespace
