// cal_main.cpp — veldran-cal: appends one calibration page to PRN in the current folder,
// the same printer the check program writes to. Arguments are ignored.
#include <csignal>
#include <cstdio>

#include "cal_page.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    // A printer pipe whose reader has gone is reported as a failed write.
    signal(SIGPIPE, SIG_IGN);
    if (cal_print("PRN") != 0)
        return 1;
    printf("The calibration page went to PRN.\n");
    return 0;
}
