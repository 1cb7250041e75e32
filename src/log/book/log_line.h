// log_line.h — one line of the check log as the register reads it: the check's fields
// taken from their columns, trimmed, turned from code page 437 into UTF-8, its amount in
// cents and its date as a day.
#pragma once

#include <cstddef>

#include "check_money.h" // the amounts' text
#include "log_columns.h"
#include "log_date.h"

// The longest memo the register takes; the check writer's own are 25 characters at most.
enum { LOG_MEMO_LIMIT = 64 };

// Room for each field's characters as UTF-8 (at most three bytes each) and the NUL.
struct log_check {
    long line; // in the log, from 1
    char number[LOG_NUMBER_WIDTH * 3 + 1];
    char date_text[LOG_DATE_WIDTH * 3 + 1];
    char payee[LOG_PAYEE_WIDTH * 3 + 1];
    char memo[LOG_MEMO_LIMIT * 3 + 1];
    money_cents cents;  // the amount; never a floating-point number, so sums are exact
    struct log_day day; // year 0 when the date text names no day
};

// Reads a line of length bytes, without its line end (a CR before it is taken off here).
// Returns nullptr when it has the log's shape and *check holds it; otherwise why it has
// not, in a few words, and *check is not to be used.
const char *log_line_read(const char *line, size_t length, struct log_check *check);

// The count bytes at from, blanks at the end taken off, code page 437 turned into UTF-8.
// The field is cut, never overrun, at size.
void field_utf8(char *to, size_t size, const char *from, size_t count);
