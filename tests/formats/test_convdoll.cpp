// test_convdoll.cpp — the amount checks and the amount in words: every answer the routine
// gives for the texts a user may type, the words written into the caller's buffer, and the
// words read back for every dollar amount.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "convdoll.h"

namespace {

const char TOO_LONG[] = "NUMBER TOO LARGE OR CONTAINS A COMMA. PLEASE RE-ENTER.";
const char COMMA[] = "INVALID ENTRY. NO COMMAS ARE ALLOWED. PLEASE TRY AGAIN.";
const char CENTS[] = "PLEASE INCLUDE DECIMAL POINT AND CENTS AMOUNT.";
const char NEGATIVE[] = "AMOUNT CANNOT BE NEGATIVE. PLEASE RE-ENTER.";
const char NOT_DIGITS[] = "INVALID ENTRY. ONLY DIGITS AND A DECIMAL POINT. PLEASE TRY AGAIN.";

struct amount_case {
    const char *text;
    int result;        // 0 when accepted
    const char *shown; // the words when accepted, else the message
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

// Something no call writes, so that a rejection visibly leaves the words alone.
struct words_buffer {
    char text[DOLLAR_WORDS_SIZE];
    words_buffer() { memset(text, '#', sizeof text - 1), text[sizeof text - 1] = '\0'; }
};

TEST(Convdoll, AnswersEveryTextIntoTheCallersWords)
{
    for (const amount_case &c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        words_buffer words, before;
        const char *fault = spell_dollars(c.text, words.text, sizeof words.text);
        if (c.result == 0) {
            EXPECT_EQ(fault, nullptr);
            EXPECT_STREQ(words.text, c.shown);
        } else {
            EXPECT_STREQ(fault, c.shown);
            EXPECT_STREQ(words.text, before.text);
        }
    }
}

// Every call writes only what it is handed: two buffers keep their own words, and a small
// one gets as much as fits, NUL-terminated, and nothing past it.
TEST(Convdoll, WordsGoIntoTheBufferHandedAndAreCutToFit)
{
    char first[DOLLAR_WORDS_SIZE], second[DOLLAR_WORDS_SIZE];
    ASSERT_EQ(spell_dollars("46.52", first, sizeof first), nullptr);
    ASSERT_EQ(spell_dollars("0.75", second, sizeof second), nullptr);
    EXPECT_STREQ(first, "* FORTY-SIX AND 52/100 *");
    EXPECT_STREQ(second, "*  AND 75/100 *");
    char small[12];
    memset(small, '#', sizeof small);
    ASSERT_EQ(spell_dollars("46.52", small, 8), nullptr);
    EXPECT_STREQ(small, "* FORTY");
    EXPECT_EQ(std::string(small + 8, 4), "####");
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
    char words[DOLLAR_WORDS_SIZE];
    if (spell_dollars(text, words, sizeof words) != nullptr)
        return false;
    read_back r = parse_words(words);
    return r.dollars == dollars && r.cents == cents;
}

TEST(Convdoll, WordsReadBackAsTheTypedAmount)
{
    char text[16];
    for (long v = 0; v <= 999999; v++) {
        // Every amount with no cents; every seventh also with cents, all 100 values coming
        // round in turn.
        bool ok = reads_back(v, 0, text, sizeof text);
        if (ok && v % 7 == 0)
            ok = reads_back(v, static_cast<int>((v / 7 * 37 + 11) % 100), text, sizeof text);
        if (!ok) {
            ADD_FAILURE() << "\"" << text << "\" does not read back";
            return;
        }
    }
}

} // namespace
