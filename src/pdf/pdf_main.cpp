// pdf_main.cpp — veldran-pdf: turns what the check writer sent to PRN into PDF pages.
#include <cstdio>
#include <exception>

#include "pdf_options.h"
#include "pdf_render.h"
#include "pdf_run.h"

int main(int argc, char **argv)
{
    pdf_options o;
    std::string error = pdf_parse_options(argc, argv, o);
    if (!error.empty()) {
        fprintf(stderr, "veldran-pdf: %s\n%s", error.c_str(), pdf_usage);
        return 2;
    }
    if (o.help) {
        fputs(pdf_usage, stdout);
        return 0;
    }
    if (o.version) {
        printf("veldran-pdf %s\n", VELDRAN_VERSION);
        return 0;
    }
    int status = 1;
    try {
        status = pdf_run(o);
    } catch (const std::exception &e) {
        fprintf(stderr, "veldran-pdf: %s\n", e.what());
    }
    pdf_render_release();
    return status;
}
