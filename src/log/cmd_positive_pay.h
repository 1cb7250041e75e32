// cmd_positive_pay.h — the Positive Pay command: the bank's file of the checks issued and
// voided in a period.
#pragma once

#include "register_run.h"

// The exit status, as log_run's: 1 also when an undated check could not be placed or a
// number has two issue records or two void records in the file.
int cmd_positive_pay(struct register_run *run);
