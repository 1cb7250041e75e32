// log_export.h — the checks of the log written in the format asked for, each with the
// account its payee's rule names and, when a statement cleared it, the day it cleared.
#pragma once

#include <cstdio>
#include <vector>

#include "log_accounts.h"
#include "log_match.h"
#include "log_options.h"
#include "log_void.h"

struct export_check {
    struct log_check check; // with the day it is written with
    int good;               // its place among the log's checks, damaged lines aside
    int matched;            // its place in the checks that were reconciled, or -1
};

// Negative when writing failed. result and bank are nullptr when no statement was given.
// The voids of numbers that the log lacks follow the log's checks, of no amount.
int export_write(FILE *out, const std::vector<export_check> &checks, const struct log_options *o,
                 const account_rules *rules, const struct reconciliation *result,
                 const struct statements *bank, const struct void_book *book);
