// log_options.h — the register's command line: the output format, the log to read, the
// accounts of the journal, the dates that select checks and the date of undated ones, and
// the bank's statements that it is reconciled against or that mark the cleared checks.
#pragma once

#include <cstdio>

#include "bank_fields.h"
#include "bank_statements.h"
#include "cli.h"
#include "export_settings.h"
#include "log_date.h"

enum { LOG_STATEMENTS_MAX = 64 };

// A statement, with the --columns that came before it on the command line.
struct statement_option {
    const char *path;
    struct bank_columns columns;
};

struct log_options {
    enum log_format format = FORMAT_CSV;
    bool format_given = false;
    const char *file = "CHECK.LOG"; // "-" is the standard input
    const char *account = "assets:checking";
    const char *expense = "expenses:unknown";
    const char *accounts = nullptr; // --accounts FILE
    struct log_day since {
    }, until{}, undated_as{}; // year 0: not given
    bool reconcile = false;   // --reconcile: a report; --statement: marks in the export
    struct statement_option statements[LOG_STATEMENTS_MAX];
    int statement_count = 0;
    struct bank_columns columns {};                // for the statements named after it
    enum date_order date_order = DATES_AS_WRITTEN; // --date-format: the CSVs' dates
    const char *void_number = nullptr;             // --void: the check to void
    struct log_day void_date {};                   // --date; year 0: today
    const char *reason = nullptr;                  // --reason
    bool positive_pay = false;
    const char *bank_account = nullptr; // --bank-account
    const char *layout = nullptr;       // --layout FILE; the delimited one when not given
    bool file_given = false;
};

// Fills *options from the arguments, as cli_parse does: CLI_RUN, or the status to end with
// once the help or the version is written on out or the refusal on err. A DATE is
// YYYY-MM-DD or today.
int log_options_read(int argc, char **argv, struct log_options *options, FILE *out, FILE *err);

extern const struct cli_program log_program;
