// reconcile_report.h — the reconciliation told: each statement's period and what it left out,
// then the checks group by group with a count and a total, and the outstanding total;
// or the same as CSV, a row per check with its group.
#pragma once

#include <cstdio>
#include <vector>

#include "bank_statements.h"
#include "log_held.h"
#include "reconcile_match.h"

// Negative when writing failed.
int report_write(FILE *out, const struct held_log *log, const struct statements *bank,
                 const struct reconciliation *result);
int report_csv(FILE *out, const struct held_log *log, const struct statements *bank,
               const struct reconciliation *result);
