// cal_main.cpp — veldran-cal: one calibration page, or with --check one specimen check,
// appended to PRN in the current folder (the check program's printer) or sent through the
// print service with the check program's printer options.
#include <csignal>
#include <cstdio>

#include "cal_page.h"
#include "cli.h"
#include "print_options.h"

static const struct cli_program cal_program = {
    "veldran-cal",
    "Usage: veldran-cal [--check] [--printer DEST] [--printer-format pcl|pdf] "
    "[--printer-timeout S] [--paper a4]\n",
    {"Prints one job on the check writer's printer: PRN in the current folder, or DEST.\n"
     "  (no option)             a calibration page: rows and columns to read VELDRAN.CFG's\n"
     "                          numbers off\n"
     "  --check                 a specimen check at the positions of this folder's\n"
     "                          VELDRAN.CFG, with sample texts; nothing is booked or logged\n",
     print_options_usage,
     "  -h, --help              this text\n"
     "  --version               the version of the program\n"}};

static bool take_check(void *into, const char *, const char *, char *, size_t)
{
    *static_cast<bool *>(into) = true;
    return true;
}

static const struct cli_option cal_rows[] = {{"--check", CLI_FLAG, take_check, false, 0, 0}};

// The options into *check and *s; CLI_RUN when they are all right, else the exit status.
// Anything it does not know prints nothing: a page the user did not ask for wastes a sheet.
static int read_options(int argc, char *argv[], bool *check, struct print_settings *s)
{
    struct cli_line line {};
    line.program = &cal_program;
    line.tables[0] = cli_rows{cal_rows, 1, check};
    line.tables[1] = cli_rows{print_option_rows, PRINT_OPTION_ROWS, s};
    line.unwritten = 1;
    return cli_parse(&line, argc, argv, stdout, stderr);
}

static int to_prn(bool check)
{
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

int main(int argc, char *argv[])
{
    bool check = false;
    struct print_settings s;
    print_settings_init(&s);
    int status = read_options(argc, argv, &check, &s);
    if (status != CLI_RUN)
        return status;
    // A printer pipe whose reader has gone is reported as a failed write.
    signal(SIGPIPE, SIG_IGN);
    if (s.dest[0] == '\0')
        return to_prn(check);
    if (cal_print_service(&s, check) != 0)
        return 1;
    printf("The %s was printed on %s.\n", check ? "specimen check" : "calibration page", s.dest);
    return 0;
}
