// log_stream.h — an export written as the log is read, rather than read whole first.
#pragma once

#include <cstdio>

#include "export_accounts.h"
#include "log_choose.h"

// True when the run can: an export with no statement, of a log that can be read twice
// when a pass before is needed (for the voids, or the journal's accounts).
bool export_streams(const struct log_options *o, const struct void_book *book, FILE *in);

// The export of the log at r, from its first line; the status, as log_run's.
int stream_export(FILE *out, FILE *err, struct log_reader *r, const struct log_options *o,
                  const account_rules *rules, struct void_book *book, struct run_counts *n);
