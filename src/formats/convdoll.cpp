// convdoll.cpp — the amount of a check: the form tests of the typed text and the amount
// spelled in capital words for the check's amount line.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "convdoll.h"

char dollar_word[80];

// One number word: at most 9 letters ("SEVENTEEN" fills it).
struct english_word {
    char word[10];
};

enum {
    WORDS = 91,    // indexed by the value the word names, up to NINETY
    MAX_TYPED = 9, // the longest amount text accepted
    MAX_VALUE = 999999,
};

static const char too_long[] = "NUMBER TOO LARGE OR CONTAINS A COMMA. PLEASE RE-ENTER.";
static const char has_comma[] = "INVALID ENTRY. NO COMMAS ARE ALLOWED. PLEASE TRY AGAIN.";
static const char no_cents[] = "PLEASE INCLUDE DECIMAL POINT AND CENTS AMOUNT.";
static const char negative[] = "AMOUNT CANNOT BE NEGATIVE. PLEASE RE-ENTER.";

// The words in their places: entry n names n, one line for each ten. The entries
// between the tens hold no word; no lookup reaches them.
// clang-format off
static const struct english_word words[WORDS] = {
    {""}, {"ONE"}, {"TWO"}, {"THREE"}, {"FOUR"}, {"FIVE"}, {"SIX"}, {"SEVEN"}, {"EIGHT"}, {"NINE"},
    {"TEN"}, {"ELEVEN"}, {"TWELVE"}, {"THIRTEEN"}, {"FOURTEEN"},
        {"FIFTEEN"}, {"SIXTEEN"}, {"SEVENTEEN"}, {"EIGHTEEN"}, {"NINETEEN"},
    {"TWENTY"}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {"THIRTY"}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {"FORTY"}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {"FIFTY"}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {"SIXTY"}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {"SEVENTY"}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {"EIGHTY"}, {}, {}, {}, {}, {}, {}, {}, {}, {},
    {"NINETY"},
};
// clang-format on

// Fills the routine's own table afresh, so that nothing a call does can reach the next.
static void fill_words(struct english_word *u) { memcpy(u, words, sizeof words); }

// Length of the text, counted no further than one past the longest accepted text.
static int typed_length(const char *text)
{
    int n = 0;
    while (n <= MAX_TYPED && text[n] != '\0')
        n++;
    return n;
}

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A "-" that the numeric reading of the text would take as its sign: after the leading
// white space and right before a digit or the point. Such a check would be booked as a
// negative amount, raising the balance, while its words spell a positive one.
static bool is_negative(const char *text)
{
    while (is_blank(*text))
        text++;
    return text[0] == '-' && (is_digit(text[1]) || text[1] == '.');
}

// The form tests, in their order; the message of the first that fails, or null.
static const char *form_fault(const char *text, int length)
{
    if (length > MAX_TYPED)
        return too_long;
    int flag = 1; // until a point is met
    for (int i = 0; i < length; i++) {
        if (text[i] == ',')
            return has_comma;
        if (text[i] == '.')
            flag = 0;
    }
    if (flag == 1)
        return no_cents;
    if (length < 2 || text[length - 2] == '.' || text[length - 1] == '.')
        return no_cents;
    if (is_negative(text))
        return negative;
    return nullptr;
}

// The decimal integer the text begins with: white space, an optional sign, then digits up
// to the first other character. Only its size is kept, never more than six digits; an
// accepted text has at most six characters before its first point anyway.
static int32_t dollar_value(const char *text)
{
    while (is_blank(*text))
        text++;
    if (*text == '+' || *text == '-')
        text++;
    int32_t v = 0;
    for (; is_digit(*text); text++)
        if (v <= MAX_VALUE / 10)
            v = v * 10 + (*text - '0');
    return v > MAX_VALUE ? MAX_VALUE : v;
}

// Digits kept as one whole number, no more than a double holds exactly; the value of a
// typed field never needs more, and a longer text only loses digits that no float keeps.
enum { EXACT_DIGITS = 15 };

float decimal_value(const char *text)
{
    while (is_blank(*text))
        text++;
    double sign = *text == '-' ? -1 : 1;
    if (*text == '+' || *text == '-')
        text++;
    double digits = 0; // the digits kept, as a whole number
    int kept = 0;      // how many of them, leading zeros not counted
    int scale = 0;     // the power of ten that digits stands for
    for (; is_digit(*text); text++) {
        if (kept < EXACT_DIGITS) {
            digits = digits * 10 + (*text - '0');
            kept += digits != 0;
        } else {
            scale++;
        }
    }
    if (*text == '.') {
        for (text++; is_digit(*text) && kept < EXACT_DIGITS; text++) {
            digits = digits * 10 + (*text - '0');
            kept += digits != 0;
            scale--;
        }
    }
    // One rounding, by an exact power of ten, as the standard conversion rounds.
    double value = scale < 0 ? digits / std::pow(10.0, -scale) : digits * std::pow(10.0, scale);
    if (value > FLT_MAX)
        value = FLT_MAX; // only a text far longer than any field reaches it
    return static_cast<float>(sign * value);
}

// The words being composed, never longer than dollar_word can hold.
struct words_out {
    char text[sizeof dollar_word];
    size_t used;
};

static void append(struct words_out *out, const char *piece)
{
    size_t room = sizeof out->text - 1 - out->used;
    size_t n = strnlen(piece, room);
    memcpy(out->text + out->used, piece, n);
    out->used += n;
    out->text[out->used] = '\0';
}

// A tens digit and a units digit, both 0-9, in words: "TEN", "FORTY-SIX", "SEVEN".
static void append_pair(struct words_out *out, const struct english_word *u, int32_t t, int32_t o)
{
    if (t == 0) {
        append(out, u[o].word);
    } else if (t == 1) {
        append(out, u[10 + o].word);
    } else {
        append(out, u[10 * t].word);
        if (o != 0) {
            append(out, "-");
            append(out, u[o].word);
        }
    }
}

static void compose(struct words_out *out, const struct english_word *u, const char *text,
                    int length)
{
    int32_t v = dollar_value(text);
    int32_t hunthousands = v / 100000 % 10, tenthousands = v / 10000 % 10;
    int32_t thousands = v / 1000 % 10, hundreds = v / 100 % 10;
    int32_t tens = v / 10 % 10, ones = v % 10;
    char decimal[4] = {text[length - 2], text[length - 1], '\0', '\0'};

    append(out, "* ");
    if (hunthousands != 0) {
        append(out, u[hunthousands].word);
        append(out, " HUNDRED ");
    }
    append_pair(out, u, tenthousands, thousands);
    if (length > 6) // the typed length, point and cents counted, not the value
        append(out, " THOUSAND ");
    if (hundreds != 0) {
        append(out, u[hundreds].word);
        append(out, " HUNDRED ");
    }
    append_pair(out, u, tens, ones);
    append(out, " AND ");
    append(out, decimal);
    append(out, "/100");
    append(out, " *");
}

const char *spell_dollars(const char *dollars)
{
    struct english_word u[WORDS];
    fill_words(u);
    int length = typed_length(dollars);
    const char *fault = form_fault(dollars, length);
    if (fault != nullptr)
        return fault;
    struct words_out out = {"", 0};
    compose(&out, u, dollars, length);
    memcpy(dollar_word, out.text, sizeof dollar_word);
    return nullptr;
}
