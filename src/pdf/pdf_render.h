// pdf_render.h — the pages drawn with cairo: a PDF document that grows page by page, a
// one-page PDF, and a PNG preview.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <string>

#include "pdf_font.h"
#include "pdf_page.h"

// How a page goes onto paper: its size, and the shift the user asked for (inches).
struct pdf_look {
    pdf_paper paper;
    double offset_x, offset_y;
};

// Draws the page's characters in black, a run of text in one call, each glyph where a move
// to its cell puts it; units_per_inch is the scale of cr's user space, which is the
// surface's own (an image's pixels, a PDF's points).
void pdf_draw(cairo_t *cr, const pdf_page &page, const pdf_look &look, double units_per_inch);

struct pdf_document {
    cairo_surface_t *surface;
    cairo_t *cr;
    FILE *file;
    int write_error; // errno of the first failed write, 0 while all is well
};

// Each function that can fail returns what failed, or "" when all went well.
std::string pdf_document_open(pdf_document &d, FILE *file, const pdf_look &look);
void pdf_document_add(pdf_document &d, const pdf_page &page, const pdf_look &look);
std::string pdf_document_close(pdf_document &d); // finishes the file and closes it

// Lets go of the font caches of cairo and fontconfig, once nothing is drawn any more, so that
// a leak checker sees only real leaks.
void pdf_render_release(void);

// mode "wbx" writes only a file that is not there yet.
std::string pdf_write_pdf(const std::string &path, const pdf_page &page, const pdf_look &look,
                          const char *mode = "wb");
std::string pdf_write_png(const std::string &path, const pdf_page &page, const pdf_look &look,
                          int dpi);
