// log_main.cpp — veldran-log: the check log turned into an import file for a finance
// program, on the standard output.
#include <cstdio>

#include "log_run.h"

int main(int argc, char **argv) { return log_run(argc, argv, stdin, stdout, stderr); }
