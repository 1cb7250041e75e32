// print_options.h — the options that send the jobs through the print service instead of to
// PRN, shared by the check writer and the calibration page: the destination (also from
// VELDRAN_PRINTER), the format, how long a job may take, and the paper.
#pragma once

#include <cstddef>

struct cli_option; // cli.h

enum print_format {
    PRINT_FORMAT_ASK, // the one the destination says it takes
    PRINT_FORMAT_PCL, // the job's bytes unchanged
    PRINT_FORMAT_PDF, // the page rendered as PDF
};

enum {
    PRINT_DEST_SIZE = 1024,
    PRINT_TIMEOUT_DEFAULT = 120,
    PRINT_TIMEOUT_MIN = 5,
    PRINT_TIMEOUT_MAX = 3600,
};

// The paper a PDF page is drawn on and the print service is asked for.
enum print_paper { PRINT_PAPER_LETTER, PRINT_PAPER_A4, PRINT_PAPER_LEGAL };

struct print_settings {
    char dest[PRINT_DEST_SIZE]; // a queue, or an ipp:// or ipps:// address; "" prints to PRN
    enum print_format format;
    int timeout_s; // the longest a job may take to be printed
    enum print_paper paper;
    bool paper_given; // --paper was on the command line
};

// The defaults, with the destination of VELDRAN_PRINTER if it is set.
void print_settings_init(struct print_settings *s);

// The printer options as rows of a command line's table (cli.h), taken into a struct
// print_settings: one table of the check writer and the calibration page alike.
enum { PRINT_OPTION_ROWS = 4 };
extern const struct cli_option *const print_option_rows;

// The printer options in a usage text, one line each.
extern const char print_options_usage[];
