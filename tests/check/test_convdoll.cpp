// test_convdoll.cpp — the amount checks and the amount in words: every answer the routine
// gives for the texts a user may type, the words read back for every dollar amount, and
// the money that a typed balance or amount reads as, in cents, and its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "check_money.h"
#include "check_screen.h"
#include "console_test.h"
#include "convdoll.h"

namespace {

const char TOO_LONG[] = "NUMBER TOO LARGE OR CONTAINS A COMMA. PLEASE RE-ENTER.";
const char COMMA[] = "INVALID ENTRY. NO COMMAS ARE ALLOWED. PLEASE TRY AGAIN.";
const char CENTS[] = "PLEASE INCLUDE DECIMAL POINT AND CENTS AMOUNT.";
const char NEGATIVE[] = "AMOUNT CANNOT BE NEGATIVE. PLEASE RE-ENTER.";
const char NOT_DIGITS[] = "INVALID ENTRY. ONLY DIGITS AND A DECIMAL POINT. PLEASE TRY AGAIN.";

// The message bar's row with the blanks around the text taken off.
std::string shown_message()
{
    std::string row = console_row_text(22);
    size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

// Something no call writes, so that a rejection visibly leaves it alone.
void fill_sentinel()
{
    memset(dollar_word, '#', sizeof dollar_word - 1);
    dollar_word[sizeof dollar_word - 1] = '\0';
}

struct amount_case {
    const char *text;
    int result;
    const char *shown; // dollar_word when accepted, else the message
};

const amount_case cases[] = {
    // Words, blanks included.
    {"46.52", 0, "* FORTY-SIX AND 52/100 *"},
    {"0.75", 0, "*  AND 75/100 *"},
    {".75", 0, "*  AND 75/100 *"},
    {"1.00", 0, "* ONE AND 00/100 *"},
    {"5.05", 0, "* FIVE AND 05/100 *"},
    {"10.00", 0, "* TEN AND 00/100 *"},
    {"11.00", 0, "* ELEVEN AND 00/100 *"},
    {"19.99", 0, "* NINETEEN AND 99/100 *"},
    {"20.00", 0, "* TWENTY AND 00/100 *"},
    {"21.00", 0, "* TWENTY-ONE AND 00/100 *"},
    {"40.00", 0, "* FORTY AND 00/100 *"},
    {"99.99", 0, "* NINETY-NINE AND 99/100 *"},
    {"100.00", 0, "* ONE HUNDRED  AND 00/100 *"},
    {"101.00", 0, "* ONE HUNDRED ONE AND 00/100 *"},
    {"110.00", 0, "* ONE HUNDRED TEN AND 00/100 *"},
    {"115.00", 0, "* ONE HUNDRED FIFTEEN AND 00/100 *"},
    {"120.00", 0, "* ONE HUNDRED TWENTY AND 00/100 *"},
    {"999.99", 0, "* NINE HUNDRED NINETY-NINE AND 99/100 *"},
    {"1000.00", 0, "* ONE THOUSAND  AND 00/100 *"},
    {"1001.00", 0, "* ONE THOUSAND ONE AND 00/100 *"},
    {"1100.00", 0, "* ONE THOUSAND ONE HUNDRED  AND 00/100 *"},
    {"10000.00", 0, "* TEN THOUSAND  AND 00/100 *"},
    {"11000.00", 0, "* ELEVEN THOUSAND  AND 00/100 *"},
    {"12345.67", 0, "* TWELVE THOUSAND THREE HUNDRED FORTY-FIVE AND 67/100 *"},
    {"20000.00", 0, "* TWENTY THOUSAND  AND 00/100 *"},
    {"21000.00", 0, "* TWENTY-ONE THOUSAND  AND 00/100 *"},
    {"99999.99", 0, "* NINETY-NINE THOUSAND NINE HUNDRED NINETY-NINE AND 99/100 *"},
    {"100000.00", 0, "* ONE HUNDRED  THOUSAND  AND 00/100 *"},
    {"100001.00", 0, "* ONE HUNDRED  THOUSAND ONE AND 00/100 *"},
    {"110000.00", 0, "* ONE HUNDRED TEN THOUSAND  AND 00/100 *"},
    {"777777.77", 0,
     "* SEVEN HUNDRED SEVENTY-SEVEN THOUSAND SEVEN HUNDRED SEVENTY-SEVEN AND 77/100 *"},
    {"999999.99", 0, "* NINE HUNDRED NINETY-NINE THOUSAND NINE HUNDRED NINETY-NINE AND 99/100 *"},
    // THOUSAND from 1000 dollars up, whatever the text's length; leading zeros and blanks
    // are no dollars.
    {"0000.00", 0, "*  AND 00/100 *"},
    {"0999.99", 0, "* NINE HUNDRED NINETY-NINE AND 99/100 *"},
    {" 999.99", 0, "* NINE HUNDRED NINETY-NINE AND 99/100 *"},
    {"001000.00", 0, "* ONE THOUSAND  AND 00/100 *"},
    {"   1000.00", 1, TOO_LONG},
    {"  1000.00", 0, "* ONE THOUSAND  AND 00/100 *"},
    {"000001.01", 0, "* ONE AND 01/100 *"},
    {"    12.00", 0, "* TWELVE AND 00/100 *"},
    {"  .50", 0, "*  AND 50/100 *"},
    {"00.00", 0, "*  AND 00/100 *"},
    // One point, and exactly two cents after it.
    {"1.2345678", 1, CENTS},
    {"12.345", 1, CENTS},
    {"1.2.34", 1, CENTS},
    {"1..00", 1, CENTS},
    {"12.00 ", 1, CENTS},
    {"5.", 1, CENTS},
    {"1.5", 1, CENTS},
    {"12", 1, CENTS},
    {"", 1, CENTS},
    {".", 1, CENTS},
    {"   ", 1, CENTS},
    // Commas, wherever they stand, before the missing point.
    {"1,000.00", 1, COMMA},
    {"12.50,", 1, COMMA},
    {"1,000", 1, COMMA},
    // Nine characters pass the length test, ten fail it whatever else is wrong.
    {"123456.78", 0, "* ONE HUNDRED TWENTY-THREE THOUSAND FOUR HUNDRED FIFTY-SIX AND 78/100 *"},
    {"12345,.78", 1, COMMA},
    {"1234567.89", 1, TOO_LONG},
    {"1234567.8", 1, CENTS},
    {"123456.789", 1, TOO_LONG},
    {"12,345.678", 1, TOO_LONG},
    {"1234567890123", 1, TOO_LONG},
    // A "-" first after the blanks; checked after the point.
    {"-5.00", 1, NEGATIVE},
    {"-0.50", 1, NEGATIVE},
    {"-.50", 1, NEGATIVE},
    {"-0.00", 1, NEGATIVE},
    {" -5.00", 1, NEGATIVE},
    {"-99999.99", 1, NEGATIVE},
    {"--5.00", 1, NEGATIVE},
    {"- 5.00", 1, NEGATIVE},
    {"-inf.00", 1, NEGATIVE},
    {"-1e3.00", 1, NEGATIVE},
    {"-5.", 1, CENTS},
    {"-12", 1, CENTS},
    {"-1,000.00", 1, COMMA},
    {"-123456.78", 1, TOO_LONG},
    // Anything else that is no digit: a sign, letters, other spellings of a number, an
    // inner blank, a blank that is not a space.
    {"+5.00", 1, NOT_DIGITS},
    {"12a.00", 1, NOT_DIGITS},
    {"5.0x", 1, NOT_DIGITS},
    {"5.-0", 1, NOT_DIGITS},
    {"5-.00", 1, NOT_DIGITS},
    {"abc.00", 1, NOT_DIGITS},
    {"inf.00", 1, NOT_DIGITS},
    {"nan.00", 1, NOT_DIGITS},
    {"0x10.00", 1, NOT_DIGITS},
    {"1e5.00", 1, NOT_DIGITS},
    {"1 2.00", 1, NOT_DIGITS},
    {"12 .00", 1, NOT_DIGITS},
    {"12. 5", 1, NOT_DIGITS},
    {"\t-5.00", 1, NOT_DIGITS},
    {"\t5.00", 1, NOT_DIGITS},
};

class ConvdollTest : public testing::Test {
  protected:
    void SetUp() override { console_headless(); }
};

struct money_case {
    const char *text;
    int64_t cents;
};

TEST_F(ConvdollTest, MoneyReadsDecimalDigitsToTheCent)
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
TEST_F(ConvdollTest, MoneyOfLongTexts)
{
    std::string ones(400, '1');
    EXPECT_EQ(money_read(("0." + std::string(400, '0') + "1").c_str()), 0);
    EXPECT_EQ(money_read(("12." + ones).c_str()), 1211);
    EXPECT_EQ(money_read(("000000000000000000001234." + ones).c_str()), 123411);
    EXPECT_EQ(money_read(ones.c_str()), MONEY_LIMIT);
    EXPECT_EQ(money_read(("-" + ones).c_str()), -MONEY_LIMIT);
    EXPECT_EQ(money_read("9999999999999999.995"), MONEY_LIMIT);
}

TEST_F(ConvdollTest, MoneyTextIsTheCentsWithOneSign)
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

// Every text of dollars and two cents reads as its cents and is written back as typed.
TEST_F(ConvdollTest, MoneyReadsBackAsTyped)
{
    char text[32], back[32];
    for (long v = 0; v <= 99999999; v += 7919) {
        for (int cents = 0; cents < 100; cents += 3) {
            snprintf(text, sizeof text, "%ld.%02d", v, cents);
            int64_t got = money_read(text);
            money_text(got, back, sizeof back);
            if (got != v * 100 + cents || strcmp(back, text) != 0) {
                ADD_FAILURE() << "\"" << text << "\" read as " << got << ", shown " << back;
                return;
            }
        }
    }
}

TEST_F(ConvdollTest, AnswersEveryText)
{
    for (const amount_case &c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        console_headless();
        fill_sentinel();
        char before[sizeof dollar_word];
        memcpy(before, dollar_word, sizeof before);

        EXPECT_EQ(change_dollars(c.text), c.result);
        if (c.result == 0) {
            EXPECT_STREQ(dollar_word, c.shown);
            EXPECT_EQ(shown_message(), "");
        } else {
            EXPECT_EQ(shown_message(), c.shown);
            EXPECT_EQ(memcmp(dollar_word, before, sizeof before), 0);
        }
    }
}

TEST_F(ConvdollTest, MessageIsCentredInTheBar)
{
    EXPECT_EQ(change_dollars("12"), 1);
    int n = static_cast<int>(strlen(CENTS));
    EXPECT_EQ(console_row_text(22, 40 - n / 2, 40 - n / 2 + n - 1), CENTS);
    screen_cell first = console_cell(40 - n / 2, 22);
    EXPECT_EQ(first.attr & 0x0f, 14);       // yellow
    EXPECT_EQ((first.attr >> 4) & 0x07, 4); // on red
}

TEST_F(ConvdollTest, RejectionsKeepTheLastAcceptedWords)
{
    ASSERT_EQ(change_dollars("46.52"), 0);
    const char *rejected[] = {"12", "1,000.00", "1234567.89", "-5.00", "5.", ""};
    for (const char *text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(change_dollars(text), 1);
        EXPECT_STREQ(dollar_word, "* FORTY-SIX AND 52/100 *");
    }
    ASSERT_EQ(change_dollars("0.75"), 0); // a shorter text rewrites it whole
    EXPECT_STREQ(dollar_word, "*  AND 75/100 *");
    EXPECT_EQ(change_dollars("1.5"), 1);
    EXPECT_STREQ(dollar_word, "*  AND 75/100 *");
}

// The dollars and cents that a text of words names; -1 when the words do not parse.
struct read_back {
    long dollars = -1;
    int cents = -1;
};

// The number words by their length, so that a word is sought among a few.
struct number_word {
    const char *text;
    long value;
};
const number_word length_3[] = {{"ONE", 1}, {"TWO", 2}, {"SIX", 6}, {"TEN", 10}, {}};
const number_word length_4[] = {{"FOUR", 4}, {"FIVE", 5}, {"NINE", 9}, {}};
const number_word length_5[] = {
    {"THREE", 3}, {"SEVEN", 7}, {"EIGHT", 8}, {"FORTY", 40}, {"FIFTY", 50}, {"SIXTY", 60}, {}};
const number_word length_6[] = {{"ELEVEN", 11},
                                {"TWELVE", 12},
                                {"TWENTY", 20},
                                {"THIRTY", 30},
                                {"EIGHTY", 80},
                                {"NINETY", 90},
                                {}};
const number_word length_7[] = {{"FIFTEEN", 15}, {"SIXTEEN", 16}, {"SEVENTY", 70}, {}};
const number_word length_8[] = {
    {"THIRTEEN", 13}, {"FOURTEEN", 14}, {"EIGHTEEN", 18}, {"NINETEEN", 19}, {}};
const number_word length_9[] = {{"SEVENTEEN", 17}, {}};
const number_word *const by_length[] = {nullptr,  nullptr,  nullptr,  length_3, length_4,
                                        length_5, length_6, length_7, length_8, length_9};

// One plain number word: 1-19 or a multiple of ten up to 90; -1 for anything else.
long plain_value(const char *w, size_t n)
{
    if (n < 3 || n > 9)
        return -1;
    for (const number_word *x = by_length[n]; x->text != nullptr; x++)
        if (memcmp(x->text, w, n) == 0)
            return x->value;
    return -1;
}

// A word of 1-99: "SEVEN", "NINETEEN", "FORTY", "FORTY-SIX"; -1 for anything else.
long word_value(const char *w, size_t n)
{
    const char *dash = static_cast<const char *>(memchr(w, '-', n));
    if (dash == nullptr)
        return plain_value(w, n);
    size_t left = static_cast<size_t>(dash - w);
    long t = plain_value(w, left), o = plain_value(dash + 1, n - left - 1);
    if (t < 20 || o < 1 || o > 9)
        return -1;
    return t + o;
}

// Reads "* <words> AND <two digits>/100 *" back, the words parted by one blank or more.
// Plain character work with no allocation: it runs for more than a million amounts.
read_back parse_words(const char *s)
{
    read_back r;
    const char tail[] = " AND 00/100 *";
    size_t len = strlen(s), t = sizeof tail - 1;
    if (len < 2 + t || memcmp(s, "* ", 2) != 0)
        return r;
    const char *end = s + len - t, *c = end + 5;
    if (memcmp(end, " AND ", 5) != 0 || memcmp(c + 2, "/100 *", 6) != 0 || c[0] < '0' ||
        c[0] > '9' || c[1] < '0' || c[1] > '9')
        return r;
    long total = 0, group = 0;
    for (const char *w = s + 2; w < end;) {
        size_t n = 0;
        while (w + n < end && w[n] != ' ')
            n++;
        if (n == 0) {
            w++;
            continue;
        }
        if (n == 7 && memcmp(w, "HUNDRED", 7) == 0) {
            group *= 100;
        } else if (n == 8 && memcmp(w, "THOUSAND", 8) == 0) {
            total += group * 1000;
            group = 0;
        } else if (long v = word_value(w, n); v > 0) {
            group += v;
        } else {
            return r;
        }
        w += n;
    }
    r.dollars = total + group;
    r.cents = (c[0] - '0') * 10 + (c[1] - '0');
    return r;
}

// Types the amount and tells whether its words read back as it; gtest's assertions stay
// out of the loop, which runs more than a million times.
bool reads_back(long dollars, int cents, char *text, size_t size)
{
    snprintf(text, size, "%ld.%02d", dollars, cents);
    if (change_dollars(text) != 0 || memchr(dollar_word, '\0', sizeof dollar_word) == nullptr)
        return false;
    read_back r = parse_words(dollar_word);
    return r.dollars == dollars && r.cents == cents;
}

TEST_F(ConvdollTest, WordsReadBackAsTheTypedAmount)
{
    char text[16];
    for (long v = 0; v <= 999999; v++) {
        // Every amount with no cents; every seventh also with cents, all 100 values coming
        // round in turn.
        bool ok = reads_back(v, 0, text, sizeof text);
        if (ok && v % 7 == 0)
            ok = reads_back(v, static_cast<int>((v / 7 * 37 + 11) % 100), text, sizeof text);
        if (!ok) {
            ADD_FAILURE() << "\"" << text << "\" gave " << change_dollars(text) << ", \""
                          << dollar_word << "\"";
            return;
        }
    }
}

} // namespace
