// convdoll.cpp — the amount of a check: the form tests of the typed text and the amount
// spelled in capital words for the check's amount line.
#include <cstdint>
#include <cstring>

#include "convdoll.h"

// One number word: at most 9 letters ("SEVENTEEN" fills it).
struct english_word {
    char word[10];
};

enum {
    WORDS = 91,    // indexed by the value the word names, up to NINETY
    MAX_TYPED = 9, // the longest amount text accepted
};

static const char too_long[] = "NUMBER TOO LARGE OR CONTAINS A COMMA. PLEASE RE-ENTER.";
static const char has_comma[] = "INVALID ENTRY. NO COMMAS ARE ALLOWED. PLEASE TRY AGAIN.";
static const char no_cents[] = "PLEASE INCLUDE DECIMAL POINT AND CENTS AMOUNT.";
static const char negative[] = "AMOUNT CANNOT BE NEGATIVE. PLEASE RE-ENTER.";
static const char not_digits[] =
    "INVALID ENTRY. ONLY DIGITS AND A DECIMAL POINT. PLEASE TRY AGAIN.";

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

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The blanks the text starts with: the field may be typed right-aligned.
static int leading_blanks(const char *text)
{
    int n = 0;
    while (text[n] == ' ')
        n++;
    return n;
}

// The form tests, in their order; the message of the first that fails, or null. What
// passes is blanks, up to six digits, the point and two digits of cents, so that the words,
// the figures and the amount booked all name the same money.
static const char *form_fault(const char *text, int length)
{
    if (length > MAX_TYPED)
        return too_long;
    int points = 0;
    for (int i = 0; i < length; i++) {
        if (text[i] == ',')
            return has_comma;
        if (text[i] == '.')
            points++;
    }
    if (points != 1 || length < 3 || text[length - 3] != '.')
        return no_cents;
    int from = leading_blanks(text);
    if (text[from] == '-')
        return negative;
    for (int i = from; i < length; i++)
        if (i != length - 3 && !is_digit(text[i]))
            return not_digits;
    return nullptr;
}

// The dollars of an accepted text: the digits between the blanks and the point, at most six.
static int32_t dollar_value(const char *text)
{
    int32_t v = 0;
    for (text += leading_blanks(text); is_digit(*text); text++)
        v = v * 10 + (*text - '0');
    return v;
}

// The words being composed, never longer than DOLLAR_WORDS_SIZE.
struct words_out {
    char text[DOLLAR_WORDS_SIZE];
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
    if (v >= 1000)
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

const char *spell_dollars(const char *dollars, char *spelled, size_t size)
{
    struct english_word u[WORDS];
    fill_words(u);
    int length = typed_length(dollars);
    const char *fault = form_fault(dollars, length);
    if (fault != nullptr)
        return fault;
    struct words_out out = {"", 0};
    compose(&out, u, dollars, length);
    size_t n = out.used < size - 1 ? out.used : size - 1;
    memcpy(spelled, out.text, n);
    spelled[n] = '\0';
    return nullptr;
}
