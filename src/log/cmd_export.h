// cmd_export.h — the export command: the log's checks as CSV, QIF, a journal or a summary.
#pragma once

#include "register_run.h"

// The exit status, as log_run's.
int cmd_export(struct register_run *run);
