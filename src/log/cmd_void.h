// cmd_void.h — the void command: a check of the log voided in CHECK.VOID beside it.
#pragma once

#include "register_run.h"

// The exit status: 0, 1 when the number is voided already, 2 when the void cannot be
// written. Reads nothing but the log and CHECK.VOID: run_open is not called before it.
int cmd_void(struct register_run *run);
