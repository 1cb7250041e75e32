// cmd_reconcile.h — the reconcile command: the log's checks matched against the bank's
// statements, and the report of it.
#pragma once

#include "register_run.h"

// The exit status, as log_run's: 1 also when the report has a check to look at.
int cmd_reconcile(struct register_run *run);
