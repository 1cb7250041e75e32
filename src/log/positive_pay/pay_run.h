// pay_run.h — the Positive Pay run: the issue records of the checks dated in the
// period and the void records of the voids dated in it, in the bank's layout.
#pragma once

#include <cstdio>
#include <vector>

#include "log_line.h"
#include "log_void.h"

// What a run is asked for: the period, the day of undated checks, the bank's account and
// the layout's file.
struct pay_settings {
    struct log_day since, until, undated_as; // year 0: not given
    struct log_day today;                    // the day the file is made
    const char *bank_account;                // nullptr when not given
    const char *layout;                      // the layout's file; nullptr: the delimited one
};

struct pay_counts {
    long issues = 0, voids = 0, outside = 0, undated = 0;
};

// Writes the file to out. 0, or 1 when an undated check could not be placed (each is
// named on err), or 2 after telling why the layout or a value cannot be written.
// log_name names the log in the warnings.
int pay_run(FILE *out, FILE *err, const std::vector<log_check> &log, const struct void_book *book,
            const struct pay_settings *s, const char *log_name, struct pay_counts *n);
