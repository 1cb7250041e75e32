// pdf_document.cpp — PDF output through cairo: the document of all pages, written to an
// open file as the pages come, and the one-page PDF of a single job.
#include <cairo-pdf.h>

#include <cerrno>
#include <cstring>

#include "pdf_render.h"

// Produces PDF files by letting cairo stream its output through a callback into a stdio file. A
// document is opened once, given its pages in order and closed once; closing also closes the file.
// The first write error is kept in the document, since cairo's own status does not carry the
// errno.
static cairo_status_t write_bytes(void *closure, const unsigned char *data, unsigned int length)
{
    pdf_document *d = static_cast<pdf_document *>(closure);
    if (fwrite(data, 1, length, d->file) != length) {
        if (d->write_error == 0)
            d->write_error = errno != 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
}

std::string pdf_document_open(pdf_document &d, FILE *file, const pdf_look &look)
{
    d.file = file;
    d.write_error = 0;
    // The surface keeps the address of d for its writes, so d must stay where it is until it is
    // closed. Sizes are in points: 8.5 inches become 612.
    d.surface = cairo_pdf_surface_create_for_stream(write_bytes, &d, look.paper.width * 72,
                                                    look.paper.height * 72);
    cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "veldran-pdf");
    d.cr = cairo_create(d.surface);
    cairo_status_t status = cairo_status(d.cr);
    if (status != CAIRO_STATUS_SUCCESS)
        return cairo_status_to_string(status);
    return "";
}

void pdf_document_add(pdf_document &d, const pdf_page &page, const pdf_look &look)
{
    if (page.width > 0) // before anything is drawn on the page
        cairo_pdf_surface_set_size(d.surface, page.width * 72, page.height * 72);
    else
        cairo_pdf_surface_set_size(d.surface, look.paper.width * 72, look.paper.height * 72);
    pdf_draw(d.cr, page, look, 72);
    cairo_show_page(d.cr);
}

std::string pdf_document_close(pdf_document &d)
{
    // Read before the context is destroyed, as its error goes with it.
    cairo_status_t status = cairo_status(d.cr);
    cairo_destroy(d.cr);
    // Finishing writes the rest of the PDF through write_bytes, so the file must still be open
    // here.
    cairo_surface_finish(d.surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(d.surface);
    cairo_surface_destroy(d.surface);
    int error = d.write_error;
    if (fflush(d.file) != 0 && error == 0)
        error = errno;
    if (fclose(d.file) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return strerror(error);
    if (status != CAIRO_STATUS_SUCCESS)
        return cairo_status_to_string(status);
    return "";
}

std::string pdf_write_pdf(const std::string &path, const pdf_page &page, const pdf_look &look,
                          const char *mode)
{
    FILE *file = fopen(path.c_str(), mode);
    if (file == nullptr)
        return "cannot write " + path + ": " + strerror(errno);
    pdf_document d;
    std::string error = pdf_document_open(d, file, look);
    // Closing follows even a failed open, because it frees the cairo objects and closes the file;
    // the earlier error is the one reported.
    if (error.empty())
        pdf_document_add(d, page, look);
    std::string closing = pdf_document_close(d);
    if (error.empty())
        error = closing;
    return error.empty() ? "" : "cannot write " + path + ": " + error;
}
