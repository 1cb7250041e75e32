// log_run.h — the register's whole run: the command line read and the command it names
// run (cmd_export, cmd_reconcile, cmd_void, cmd_positive_pay).
#pragma once

#include <cstdio>

// The exit status: 0, 1 when a line of the log was damaged (it is told and skipped), 2
// when the command line is wrong, the log cannot be read or the output cannot be written.
// "-" reads in.
int log_run(int argc, char **argv, FILE *in, FILE *out, FILE *err);
