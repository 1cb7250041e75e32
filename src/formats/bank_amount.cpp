// bank_amount.cpp — a bank's amount: its blanks, parentheses, signs and dollar sign taken
// off, its decimal mark chosen, and its figures read by the money's reader.
#include "bank_amount.h"

#include <cctype>
#include <cstring>

// Dollars beyond this many cents are no bank's amount.
constexpr money_cents bank_limit = 99999999999999999;

static bool is_space(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// Takes a sign, parentheses and a dollar sign off the text at *at (length *n).
static bool sign_of(const char **at, size_t *n, bool *negative)
{
    *negative = false;
    if (*n >= 2 && (*at)[0] == '(' && (*at)[*n - 1] == ')')
        *negative = true, (*at)++, *n -= 2;
    for (int k = 0; k < 2 && *n > 0; k++) {
        if (**at == '-' || **at == '+') {
            if (**at == '-')
                *negative = !*negative;
            (*at)++, (*n)--;
        } else if (**at == '$') {
            (*at)++, (*n)--;
        }
    }
    return *n > 0;
}

// The last place of c among the n characters at text, or -1.
static long last_of(const char *text, size_t n, char c)
{
    for (size_t i = n; i > 0; i--)
        if (text[i - 1] == c)
            return static_cast<long>(i - 1);
    return -1;
}

bool bank_amount_read(const char *text, bool decimal_comma, money_cents *amount)
{
    const char *at = text;
    size_t n = strlen(text);
    while (n > 0 && is_space(*at))
        at++, n--;
    while (n > 0 && is_space(at[n - 1]))
        n--;
    bool negative = false;
    if (!sign_of(&at, &n, &negative))
        return false;
    long comma = last_of(at, n, ','), dot = last_of(at, n, '.');
    bool comma_point = decimal_comma && comma >= 0 && comma > dot;
    struct amount_figures figures;
    if (!amount_figures_read(at, n, comma_point ? ',' : '.', comma_point ? '.' : ',', &figures))
        return false;
    bool decimals_fit =
        figures.mark ? figures.decimals >= 1 && figures.decimals <= 2 : figures.whole > 0;
    if (figures.used != n || !decimals_fit || figures.magnitude > bank_limit)
        return false;
    *amount = negative ? -figures.magnitude : figures.magnitude;
    return true;
}
