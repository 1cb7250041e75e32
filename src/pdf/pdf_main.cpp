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
    if (!error.empty())
        return cli_refuse(stderr, &pdf_program, error.c_str());
    if (o.help)
        return cli_help(stdout, &pdf_program);
    if (o.version)
        return cli_version(stdout, &pdf_program);
    int status = 1;
    try {
        status = pdf_run(o);
    } catch (const std::exception &e) {
        fprintf(stderr, "veldran-pdf: %s\n", e.what());
    }
    pdf_render_release();
    return status;
}
