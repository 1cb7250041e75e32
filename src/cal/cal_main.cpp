// cal_main.cpp — veldran-cal: appends one calibration page, or with --check one specimen
// check, to PRN in the current folder, the same printer the check program writes to.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cal_page.h"
#include "cli.h"

static const struct cli_program cal_program = {
    "veldran-cal", "Usage: veldran-cal [--check]\n",
    "Appends one job to PRN in the current folder, the check writer's printer.\n"
    "  (no option)  a calibration page: rows and columns to read VELDRAN.CFG's numbers off\n"
    "  --check      a specimen check at the positions of this folder's VELDRAN.CFG, with\n"
    "               sample texts; nothing is booked or logged\n"
    "  -h, --help   this text\n"
    "  --version    the version of the program\n"};

int main(int argc, char *argv[])
{
    bool check = false;
    // Anything it does not know prints nothing: a page the user did not ask for wastes a
    // sheet.
    for (int i = 1; i < argc; i++) {
        char problem[256];
        if (cli_is_help(argv[i]))
            return cli_help(stdout, &cal_program);
        if (strcmp(argv[i], "--version") == 0)
            return cli_version(stdout, &cal_program);
        if (strcmp(argv[i], "--check") == 0) {
            check = true;
            continue;
        }
        if (argv[i][0] == '-')
            cli_unknown_option(problem, sizeof problem, argv[i]);
        else
            cli_unexpected(problem, sizeof problem, argv[i]);
        return cli_refuse(stderr, &cal_program, problem);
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
