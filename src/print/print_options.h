// print_options.h — the options that send the jobs through the print service instead of to
// PRN, shared by the check writer and the calibration page: the destination (also from
// VELDRAN_PRINTER), the format, how long a job may take, and the paper.
#pragma once

#include <cstddef>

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

struct print_settings {
    char dest[PRINT_DEST_SIZE]; // a queue, or an ipp:// or ipps:// address; "" prints to PRN
    enum print_format format;
    int timeout_s; // the longest a job may take to be printed
    bool a4;       // the PDF page is A4, not US Letter
};

// The defaults, with the destination of VELDRAN_PRINTER if it is set.
void print_settings_init(struct print_settings *s);

// Reads the printer option at argv[*i], and its value (--printer DEST or --printer=DEST),
// moving *i past what it took. 1 when it took an option, 0 when argv[*i] is none of the
// printer options, -1 when its value is missing or wrong: error says what is wrong.
int print_option(struct print_settings *s, int argc, char **argv, int *i, char *error, size_t size);

// The printer options in a usage text, one line each.
extern const char print_options_usage[];
