// log_formats.h — the checks of the log written for a finance program: CSV for a
// spreadsheet, a QIF bank register, or a plain-text accounting journal.
#pragma once

#include <cstdio>

#include "log_line.h"

// Each returns what fprintf did last: negative when writing failed.
int csv_header(FILE *out);
int csv_check(FILE *out, const struct log_check *check);

int qif_header(FILE *out);
int qif_check(FILE *out, const struct log_check *check); // the check must have a day

// The check paid from account into expense; it must have a day.
int ledger_check(FILE *out, const struct log_check *check, const char *account,
                 const char *expense);
