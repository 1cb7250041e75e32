// log_options.h — the register's command line: the output format, the log to read, the
// accounts of the journal, the dates that select checks and the date of undated ones.
#pragma once

#include "log_date.h"

enum log_format { FORMAT_CSV, FORMAT_QIF, FORMAT_LEDGER, FORMAT_SUMMARY };

struct log_options {
    enum log_format format = FORMAT_CSV;
    const char *file = "CHECK.LOG"; // "-" is the standard input
    const char *account = "assets:checking";
    const char *expense = "expenses:unknown";
    struct log_day since {
    }, until{}, undated_as{}; // year 0: not given
    bool help = false;
};

// Fills *options from the arguments; nullptr, or what is wrong with them in a few words
// (the offending argument in problem, of size bytes).
const char *log_options_read(int argc, char **argv, struct log_options *options, char *problem,
                             size_t size);

extern const char log_usage[];
