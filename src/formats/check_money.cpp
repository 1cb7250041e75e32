// check_money.cpp — money as a whole number of cents: the one reader of an amount's figures,
// the reading of a typed balance or amount, rounded to the cent, and its text for the
// screen, the list and the register.
#include "check_money.h"

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One more digit on the magnitude, which stays at the limit once it gets there.
static money_cents add_digit(money_cents magnitude, char digit)
{
    if (magnitude > (MONEY_LIMIT - (digit - '0')) / 10)
        return MONEY_LIMIT;
    return magnitude * 10 + (digit - '0');
}

// A mark of thousands closes a run of figures: the first of one to three, each later of three.
static bool group_fits(size_t run, size_t groups)
{
    return run > 0 && (groups == 0 ? run <= 3 : run == 3);
}

bool amount_figures_read(const char *text, size_t n, char point, char group,
                         struct amount_figures *figures)
{
    *figures = amount_figures{0, 0, 0, false, '\0', 0};
    size_t at = 0, run = 0, groups = 0;
    bool fits = true;
    for (; at < n && (is_digit(text[at]) || (group != '\0' && text[at] == group)); at++) {
        if (text[at] == group) {
            fits = fits && group_fits(run, groups);
            groups++, run = 0;
            continue;
        }
        figures->magnitude = add_digit(figures->magnitude, text[at]);
        figures->whole++, run++;
    }
    if (groups > 0 && run != 3)
        fits = false; // a last group of other than three, or a mark at the end
    if (at < n && text[at] == point) {
        figures->mark = true;
        for (at++; at < n && is_digit(text[at]); at++, figures->decimals++)
            if (figures->decimals < 2)
                figures->magnitude = add_digit(figures->magnitude, text[at]);
            else if (figures->decimals == 2)
                figures->third = text[at];
    }
    for (size_t places = figures->decimals; places < 2; places++)
        figures->magnitude = add_digit(figures->magnitude, '0');
    figures->used = at;
    return fits;
}

money_cents money_read(const char *text)
{
    while (is_blank(*text))
        text++;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        text++;
    struct amount_figures figures;
    amount_figures_read(text, SIZE_MAX, '.', '\0', &figures);
    money_cents amount = figures.magnitude;
    if (figures.third >= '5' && amount < MONEY_LIMIT) // the third decimal decides alone
        amount++;
    return negative ? -amount : amount;
}

// Written by hand, figure by figure: a register of a million checks writes it twice each.
void money_text(money_cents amount, char *out, size_t size)
{
    uint64_t magnitude =
        amount < 0 ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    char backwards[32];
    size_t n = 0;
    for (int figure = 0; figure < 3 || magnitude > 0; figure++) {
        if (figure == 2)
            backwards[n++] = '.';
        backwards[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (amount < 0)
        backwards[n++] = '-';
    size_t used = 0;
    for (; used < n && used + 1 < size; used++)
        out[used] = backwards[n - 1 - used];
    if (size > 0)
        out[used] = '\0';
}
