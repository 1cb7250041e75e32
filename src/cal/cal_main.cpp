// cal_main.cpp — veldran-cal: appends one calibration page, or with --check one specimen
// check, to PRN in the current folder, the same printer the check program writes to.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cal_page.h"

static const char usage[] =
    "usage: veldran-cal [--check]\n"
    "Appends one job to PRN in the current folder, the check writer's printer.\n"
    "  (no option)  a calibration page: rows and columns to read VELDRAN.CFG's numbers off\n"
    "  --check      a specimen check at the positions of this folder's VELDRAN.CFG, with\n"
    "               sample texts; nothing is booked or logged\n"
    "  --help       this text\n"
    "  --version    the version of the program\n";

int main(int argc, char *argv[])
{
    const char *option = argc > 1 ? argv[1] : "";
    if (argc == 2 && strcmp(option, "--help") == 0) {
        fputs(usage, stdout);
        return 0;
    }
    if (argc == 2 && strcmp(option, "--version") == 0) {
        printf("veldran-cal %s\n", VELDRAN_VERSION);
        return 0;
    }
    bool check = argc == 2 && strcmp(option, "--check") == 0;
    // Anything else prints nothing: a page the user did not ask for wastes a sheet.
    if (argc > 2 || (argc == 2 && !check)) {
        fprintf(stderr, "veldran-cal: %s %s\n%s",
                argc > 2 ? "one option at most, not" : "unknown option", argv[argc > 2 ? 2 : 1],
                usage);
        return 2;
    }
    // A printer pipe whose reader has gone is reported as a failed write.
    signal(SIGPIPE, SIG_IGN);
    if (check) {
        if (cal_print_specimen() != 0)
            return 1;
        printf("The specimen check went to PRN.\n");
        return 0;
    }
    if (cal_print("PRN") != 0)
        return 1;
    printf("The calibration page went to PRN.\n");
    return 0;
}
