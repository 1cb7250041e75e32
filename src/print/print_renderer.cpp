// print_renderer.cpp — the renderer's module: the PDF of a job, and the renderer's caches
// let go at the end of the run.
#include "pdf_render.h"
#include "print_pdf.h"
#include "print_render.h"

extern "C" const struct print_renderer *veldran_print_renderer(void)
{
    static const struct print_renderer renderer = {print_pdf, pdf_render_release};
    return &renderer;
}
