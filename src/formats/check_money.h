// check_money.h — money as the program keeps it: a signed 64-bit count of cents, read from
// text by one exact reader of figures and shown as -?D.CC, never through a floating-point
// number. The typed field's rules are here; the log's column (log_columns.h) and the bank's
// forms (bank_amount.h) are read by the same reader.
#pragma once

#include <cstddef>
#include <cstdint>

// A sum of money in cents: every balance, amount and total that a program holds.
using money_cents = int64_t;

// The largest amount a reading gives, in cents: far beyond any field, and so far below the
// limit of the count that a run's sums never reach it.
constexpr money_cents MONEY_LIMIT = 999999999999999999;

// What the reader found at the start of a text: the figures of dollars, perhaps parted by
// a mark of thousands, then perhaps a decimal mark and the figures after it.
struct amount_figures {
    money_cents magnitude; // dollars and the first two decimals, in cents; at most MONEY_LIMIT
    size_t whole;          // figures before the decimal mark
    size_t decimals;       // figures after it, all of them
    bool mark;             // a decimal mark came after the dollars
    char third;            // the third decimal figure, or '\0'
    size_t used;           // characters read
};

// Reads figures from the first n characters of text (up to a NUL), the decimal mark point
// and the mark of thousands group ('\0': none), up to the first other character. False only
// when a mark of thousands stands where none can (",5", "1,23", "12,3456", "1,"), figures
// as far as read.
bool amount_figures_read(const char *text, size_t n, char point, char group,
                         struct amount_figures *figures);

// The amount a typed text begins with, in cents: leading blanks, one optional sign, dollars,
// an optional point and cents, up to the first other character; no digits give 0. Past the
// second decimal the amount is rounded half away from zero ("12.345" is 1235 cents), and a
// text too long for MONEY_LIMIT gives the limit.
money_cents money_read(const char *text);

// amount as "-12.34", "0.05" or "0.00": the minus sign only for a negative amount.
void money_text(money_cents amount, char *out, size_t size);
