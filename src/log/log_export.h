// log_export.h — the checks of the log written in the format asked for, each with the
// account its payee's rule names and, when a statement cleared it, the day it cleared.
#pragma once

#include <cstdio>
#include <vector>

#include "log_accounts.h"
#include "log_match.h"
#include "log_options.h"
#include "log_summary.h"

struct export_check {
    struct log_check check; // with the day it is written with
    int matched;            // its place in the checks that were reconciled, or -1
};

// Negative when writing failed. result and bank are nullptr when no statement was given.
int export_write(FILE *out, const std::vector<export_check> &checks, const struct log_options *o,
                 const account_rules *rules, const struct reconciliation *result,
                 const struct statements *bank);

// The same in three steps, for an export written as the log is read: the header (the
// journal's needs every check first; the others need none), a check (a summary only
// counts it), and the end (the summary's lines).
int export_header(FILE *out, const std::vector<export_check> &checks, const struct log_options *o,
                  const account_rules *rules);
int export_check_write(FILE *out, const export_check &c, const struct log_options *o,
                       const account_rules *rules, const struct reconciliation *result,
                       const struct statements *bank, struct log_summary *summary);
int export_end(FILE *out, const struct log_options *o, const struct log_summary *summary);
