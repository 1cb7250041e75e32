// cal_main.cpp — veldran-cal: one calibration page, or with --check one specimen check,
// appended to PRN in the current folder (the check program's printer) or sent through the
// print service with the check program's printer options.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "cal_page.h"
#include "print_options.h"

static const char usage[] =
    "Usage: veldran-cal [--check] [--printer DEST] [--printer-format pcl|pdf] "
    "[--printer-timeout S] [--paper a4]\n"
    "Prints one job on the check writer's printer: PRN in the current folder, or DEST.\n"
    "  (no option)             a calibration page: rows and columns to read VELDRAN.CFG's\n"
    "                          numbers off\n"
    "  --check                 a specimen check at the positions of this folder's\n"
    "                          VELDRAN.CFG, with sample texts; nothing is booked or logged\n"
    "  --help                  this text\n"
    "  --version               the version of the program\n";

// Anything it does not know prints nothing: a page the user did not ask for wastes a sheet.
static int refuse(const char *what)
{
    fprintf(stderr, "veldran-cal: %s\n%s%s", what, usage, print_options_usage);
    return 2;
}

// The options into *check and *s; -1 when they are all right, else the exit status.
static int read_options(int argc, char *argv[], bool *check, struct print_settings *s)
{
    for (int i = 1; i < argc; i++) {
        char error[256];
        int took = print_option(s, argc, argv, &i, error, sizeof error);
        if (took == 1)
            continue;
        if (took == 0 && strcmp(argv[i], "--check") == 0 && !*check) {
            *check = true;
            continue;
        }
        if (took == 0)
            snprintf(error, sizeof error, "unknown option '%s'", argv[i]);
        return refuse(error);
    }
    return -1;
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
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printf("%s%s", usage, print_options_usage);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("veldran-cal %s\n", VELDRAN_VERSION);
        return 0;
    }
    bool check = false;
    struct print_settings s;
    print_settings_init(&s);
    int status = read_options(argc, argv, &check, &s);
    if (status >= 0)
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
