// log_choose.h — the checks of a run chosen by their dates for the format asked for, and
// at the end the counts of what was read, written and skipped, with the run's status.
#pragma once

#include <cstdio>

#include "export_checks.h"
#include "log_options.h"
#include "log_pass.h"

// True for a check to write, counted; c->check takes the day it is written with. One
// left out is told on err, which is nullptr in a pass that tells nothing.
bool check_chosen(export_check *c, const struct void_book *book, const struct log_options *o,
                  struct run_counts *n, FILE *err, const struct log_reader *r);

// The ending of a counted word: "1 line", "2 lines".
const char *plural(long count);

// The log that could not be read to its end told: the status 2.
int log_unread(FILE *err, const struct log_reader *r);
// The counts told, and the status: 2 when the output was not written (write_error tells
// why), 1 after a damaged line or when the reconciliation has a check to look at.
int run_finish(FILE *err, const struct run_counts *n, const struct log_options *o, bool written,
               int write_error, bool look);

// The settings of an export as the options give them.
struct export_settings export_settings_of(const struct log_options *o);
