// check_money.h — money as the check writer keeps it: a signed 64-bit count of cents, read
// from typed text and shown as -?D.CC, never through a floating-point number.
#pragma once

#include <cstddef>
#include <cstdint>

// The largest amount a reading gives, in cents: far beyond any field, and so far below the
// limit of the count that a run's sums never reach it.
constexpr int64_t MONEY_LIMIT = 999999999999999999;

// The amount a typed text begins with, in cents: leading blanks, one optional sign, dollars,
// an optional point and cents, up to the first other character; no digits give 0. Past the
// second decimal the amount is rounded half away from zero ("12.345" is 1235 cents), and a
// text too long for MONEY_LIMIT gives the limit.
int64_t money_read(const char *text);

// cents as "-12.34", "0.05" or "0.00": the minus sign only for a negative amount.
void money_text(int64_t cents, char *out, size_t size);
