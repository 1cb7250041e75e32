// check_money.cpp — money as a whole number of cents: the reading of a typed balance or
// amount, rounded to the cent, and its text for the screen, the list and the register.
#include "check_money.h"

#include <cstdio>

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One more digit on the magnitude, which stays at the limit once it gets there.
static int64_t add_digit(int64_t magnitude, char digit)
{
    if (magnitude > (MONEY_LIMIT - (digit - '0')) / 10)
        return MONEY_LIMIT;
    return magnitude * 10 + (digit - '0');
}

int64_t money_read(const char *text)
{
    while (is_blank(*text))
        text++;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        text++;
    int64_t cents = 0;
    for (; is_digit(*text); text++)
        cents = add_digit(cents, *text);
    int places = 0; // decimals taken into cents
    bool round_up = false;
    if (*text == '.') {
        for (text++; is_digit(*text) && places < 2; text++, places++)
            cents = add_digit(cents, *text);
        round_up = is_digit(*text) && *text >= '5'; // the third decimal decides alone
    }
    for (; places < 2; places++)
        cents = add_digit(cents, '0');
    if (round_up && cents < MONEY_LIMIT)
        cents++;
    return negative ? -cents : cents;
}

// Written by hand, figure by figure: a register of a million checks writes it twice each.
void money_text(int64_t cents, char *out, size_t size)
{
    uint64_t magnitude =
        cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char backwards[32];
    size_t n = 0;
    for (int figure = 0; figure < 3 || magnitude > 0; figure++) {
        if (figure == 2)
            backwards[n++] = '.';
        backwards[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (cents < 0)
        backwards[n++] = '-';
    size_t used = 0;
    for (; used < n && used + 1 < size; used++)
        out[used] = backwards[n - 1 - used];
    if (size > 0)
        out[used] = '\0';
}
