// pdf_options.h — the command line of veldran-pdf.
#pragma once

#include <string>

#include "cli.h"

struct pdf_options {
    std::string input;   // a file, a named pipe, or "-" for the standard input
    std::string output;  // the PDF of all pages; "" for none
    std::string png_dir; // "" for no previews
    std::string each;    // command run with the path of each page's own PDF; "" for none
    int paper = 0;       // 0 letter, 1 A4, 2 legal (pdf_paper_of)
    double offset_x = 0, offset_y = 0; // inches
    int dpi = 100;
    bool take = false; // the input file is renamed away before it is read
    int words = 0;     // INPUT and OUTPUT.pdf as given
};

extern const struct cli_program pdf_program;

// Fills o from the arguments, as cli_parse does: CLI_RUN, or the status to end with once
// the help, the version or the refusal is said.
int pdf_parse_options(int argc, char **argv, pdf_options &o);
