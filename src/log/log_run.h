// log_run.h — the register's whole run: the command line, the log read line by line,
// each check written in the format asked for, and what was read, written and skipped.
#pragma once

#include <cstdio>

// The exit status: 0, 1 when a line of the log was damaged (it is told and skipped), 2
// when the command line is wrong, the log cannot be read or the output cannot be written.
// "-" reads in.
int log_run(int argc, char **argv, FILE *in, FILE *out, FILE *err);
