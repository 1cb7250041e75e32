// pay_numbers.cpp — the numbers met: figures as bits, other numbers by their keys.
#include "pay_numbers.h"

#include <cstdlib>
#include <cstring>

#include "log_text.h"

// Each number goes through number_figures to a bit in the map or, failing that, to a key in the
// set; both stay in the caller's pay_numbers until numbers_free empties it.
enum : unsigned long { FIGURES_LIMIT = 100000000 }; // eight figures

bool number_figures(const char *number, unsigned long *value)
{
    const char *at = number + strspn(number, " ");
    size_t n = strspn(at, "0123456789");
    if (n == 0 || at[n + strspn(at + n, " ")] != '\0')
        return false;
    // The last zero stays, so "000" still reads as 0.
    while (n > 1 && *at == '0')
        at++, n--;
    // Keeps value at most 99999999, whose byte, 12499999, is the map's last.
    if (n > 8)
        return false;
    *value = strtoul(at, nullptr, 10);
    return true;
}

bool number_met(struct pay_numbers *numbers, const char *number)
{
    unsigned long value = 0;
    if (number_figures(number, &value)) {
        if (!numbers->asked)
            numbers->asked = true,
            numbers->bits = static_cast<unsigned char *>(calloc(FIGURES_LIMIT / 8, 1));
        // Without a map, figures fall through to the set, so repeats are still found.
        if (numbers->bits != nullptr) {
            // 103 is bit 7 of byte 12.
            unsigned char bit = static_cast<unsigned char>(1u << (value % 8));
            bool met = (numbers->bits[value / 8] & bit) != 0;
            numbers->bits[value / 8] |= bit;
            return met;
        }
    }
    char key[48];
    number_key(number, key, sizeof key);
    if (key[0] == '\0')
        return false;
    return !numbers->others.insert(key).second;
}

void numbers_free(struct pay_numbers *numbers)
{
    free(numbers->bits);
    numbers->bits = nullptr;
    // Lets a later number_met allocate the map anew.
    numbers->asked = false;
    numbers->others.clear();
}
