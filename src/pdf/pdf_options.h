// pdf_options.h — the command line of veldran-pdf.
#pragma once

#include <string>

#include "cli.h"

struct pdf_options {
    std::string input;   // a file, a named pipe, or "-" for the standard input
    std::string output;  // the PDF of all pages; "" for none
    std::string png_dir; // "" for no previews
    std::string each;    // command run with the path of each page's own PDF; "" for none
    bool a4 = false;
    double offset_x = 0, offset_y = 0; // inches
    int dpi = 100;
    bool take = false; // the input file is renamed away before it is read
    bool help = false;
    bool version = false;
};

extern const struct cli_program pdf_program;

// Fills o from the arguments, up to -h, --help or --version, which are answered at once
// (o.help, o.version); returns "" or what is wrong with the command line.
std::string pdf_parse_options(int argc, char **argv, pdf_options &o);
