// log_options_parse.h — what the two halves of the register's option table share: its
// modes, a date option's value, and the rows of the modes beside the exports.
#pragma once

#include <cstddef>

#include "log_options.h"

// The modes of a run, one bit each, as the rows of the table name them.
enum {
    MODE_EXPORT = 1,    // CSV, QIF, the journal or the summary
    MODE_RECONCILE = 2, // --reconcile
    MODE_VOID = 4,      // --void
    MODE_PAY = 8,       // --positive-pay
};

// YYYY-MM-DD, or today (the local day).
bool option_date_read(const char *text, struct log_day *day);

// The rows of the statements, voids and Positive Pay, taken into a struct log_options.
enum { MODE_ROWS = 11 };
extern const struct cli_option mode_rows[MODE_ROWS];

// What the whole command line must be in its mode beyond what the rows say; false, with
// problem saying why, when it is not.
bool mode_combination(void *into, unsigned mode, char *problem, size_t size);
