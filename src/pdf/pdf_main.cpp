// pdf_main.cpp — veldran-pdf: turns what the check writer sent to PRN into PDF pages.
#include <cstdio>
#include <exception>

#include "pdf_options.h"
#include "pdf_render.h"
#include "pdf_run.h"

int main(int argc, char **argv)
{
    pdf_options o;
    int status = pdf_parse_options(argc, argv, o);
    if (status != CLI_RUN)
        return status;
    status = 1;
    try {
        status = pdf_run(o);
    } catch (const std::exception &e) {
        fprintf(stderr, "veldran-pdf: %s\n", e.what());
    }
    pdf_render_release();
    return status;
}
