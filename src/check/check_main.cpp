// check_main.cpp — the program's entry: the printer options, then the run. Anything else on
// the command line is refused, so that a mistyped option never prints to PRN instead.
#include <cstdio>
#include <cstring>

#include "check_service.h"
#include "check_session.h"

static const char usage[] =
    "Usage: veldran [--printer DEST] [--printer-format pcl|pdf] [--printer-timeout S] "
    "[--paper a4]\n"
    "Writes checks in the current folder, at the positions of its VELDRAN.CFG. Without a\n"
    "printer the jobs go to the file PRN there.\n";

static void refuse(const char *what)
{
    fprintf(stderr, "veldran: %s\n%s%s", what, usage, print_options_usage);
}

int main(int argc, char *argv[])
{
    print_settings_init(&printer_settings);
    if (argc == 2 && strcmp(argv[1], "--help") == 0) {
        printf("%s%s  --help                  this text\n  --version               the version\n",
               usage, print_options_usage);
        return 0;
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        printf("veldran %s\n", VELDRAN_VERSION);
        return 0;
    }
    for (int i = 1; i < argc; i++) {
        char error[256];
        int took = print_option(&printer_settings, argc, argv, &i, error, sizeof error);
        if (took == 1)
            continue;
        if (took == 0)
            snprintf(error, sizeof error, "unknown option '%s'", argv[i]);
        refuse(error);
        return 2;
    }
    return check_main();
}
