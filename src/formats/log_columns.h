// log_columns.h — the line a printed check leaves in CHECK.LOG: its five fields in the order
// they stand, each at least as wide as given and one blank between them. The check writer
// writes the line from these widths (log_line_text); the register reads its columns from
// them.
#pragma once

#include <cstddef>

#include "check_money.h"

struct form;

enum {
    LOG_NUMBER_WIDTH = 8,  // left-aligned
    LOG_DATE_WIDTH = 15,   // left-aligned
    LOG_PAYEE_WIDTH = 40,  // left-aligned
    LOG_AMOUNT_WIDTH = 12, // right-aligned, the amount in figures as typed
    LOG_MEMO_WIDTH = 20,   // left-aligned; a longer memo runs on

    // Where each field starts in the line, counted from 0. No field the program writes
    // is wider than its width, so the columns hold for every line.
    LOG_NUMBER_AT = 0,
    LOG_DATE_AT = LOG_NUMBER_AT + LOG_NUMBER_WIDTH + 1,
    LOG_PAYEE_AT = LOG_DATE_AT + LOG_DATE_WIDTH + 1,
    LOG_AMOUNT_AT = LOG_PAYEE_AT + LOG_PAYEE_WIDTH + 1,
    LOG_MEMO_AT = LOG_AMOUNT_AT + LOG_AMOUNT_WIDTH + 1,

    // The year text starts at this place of the date, whether the month and day were
    // typed or came from the system date, so that it prints at one column.
    LOG_DATE_YEAR_AT = 10,
    // A year of one or two digits is read as POSIX %y reads it: from this one on the 1900s,
    // below it the 2000s.
    LOG_YEAR_PIVOT = 69,
};

// The year that a year of one or two digits names, as POSIX %y reads it: 75 is 1975, 26
// is 2026, 5 is 2005.
inline int log_year_of(int two_digits)
{
    return two_digits >= LOG_YEAR_PIVOT ? 1900 + two_digits : 2000 + two_digits;
}

// The check's line with its CR LF into line, of size bytes: its length, or -1 when it does
// not fit.
int log_line_text(char *line, size_t size, const struct form *c);

// The amount column's text, blanks around it taken off: an optional sign, dollars, a
// point and two figures of cents. False for anything else.
bool log_amount_read(const char *text, money_cents *amount);
