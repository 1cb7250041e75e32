// check_main.cpp — the program's entry: -h, --help, --version, the first check's number and
// the printer options, then the run. Anything else on the command line is refused, so that a
// mistyped option never prints to PRN instead.
#include <cstdio>

#include "check.h"
#include "check_number.h"
#include "check_printer.h"
#include "cli.h"

// The usage of the print options is its own element between two literals, so the heading "The
// printer:" must stay last in the piece before it and -h must open the piece after it.
static const struct cli_program check_program = {
    "veldran",
    "Usage: veldran [--first-number N|log] [--printer DEST] [--printer-format pcl|pdf]\n"
    "               [--printer-timeout S] [--paper a4]\n",
    {"Writes checks on a terminal of at least 80x24, in the current folder, with its files:\n"
     "  VELDRAN.CFG             the printer positions of the check stock; required\n"
     "                          the guide: " VELDRAN_DOC_DIR "/README.VLN\n"
     "                          a sample:  " VELDRAN_DATA_DIR "/VELDRAN.CFG\n"
     "  VELDRAN.STK             a sheet of checks and its stubs; optional (man 5 VELDRAN.STK)\n"
     "  VELDRAN.POS             the next free place of that sheet\n"
     "  RETURN.ADR              your name and address, asked for on first use\n"
     "  CHECK.LOG               a line for every printed check, appended\n"
     "  PRN                     the printer when no DEST is given: a file, or a link to a\n"
     "                          device\n"
     "The first check's number:\n"
     "  --first-number N        offer N for the first check (default 1)\n"
     "  --first-number log      offer the one after the last check in CHECK.LOG whose\n"
     "                          number is all digits, for pre-numbered check stock\n"
     "The printer:\n",
     print_options_usage,
     "  -h, --help              this text\n"
     "  --version               the version of the program\n"}};

// The handler gets its target as a void pointer: main pairs this table with &first_number, which
// first_number_take casts back, so the two must change together. The row count of 1 is also
// written by hand in main and must follow any row added here.
static const struct cli_option check_option_rows[] = {
    {"--first-number", CLI_VALUE, first_number_take, false, 0, 0},
};

int main(int argc, char *argv[])
{
    // Comes before the parse, because the print options write into this same struct and setting it
    // up afterwards could undo them.
    print_settings_init(&printer_settings);
    struct cli_line line {};
    line.program = &check_program;
    line.tables[0] = cli_rows{check_option_rows, 1, &first_number};
    line.tables[1] = cli_rows{print_option_rows, PRINT_OPTION_ROWS, &printer_settings};
    line.unwritten = 1;
    int status = cli_parse(&line, argc, argv, stdout, stderr);
    // Only CLI_RUN goes on to the checks; any other status becomes the program's exit status
    // without check_main being entered.
    return status == CLI_RUN ? check_main() : status;
}
