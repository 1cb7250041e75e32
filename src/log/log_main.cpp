// log_main.cpp — veldran-log: the check log turned into an import file for a finance
// program, on the standard output.
#include <cstdio>
#include <unistd.h>

#include "log_run.h"

enum { BATCH_BUFFER = 1 << 16 };

int main(int argc, char **argv)
{
    // A log of a million lines goes through in large pieces rather than 4 KiB writes; on a
    // terminal the output still comes line by line.
    if (!isatty(STDOUT_FILENO))
        setvbuf(stdout, nullptr, _IOFBF, BATCH_BUFFER);
    setvbuf(stdin, nullptr, _IOFBF, BATCH_BUFFER);
    return log_run(argc, argv, stdin, stdout, stderr);
}
