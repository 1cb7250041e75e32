// print_pdf.cpp — the PDF of a job, in memory: the bridge's reader turns the bytes into
// pages and its renderer draws them, at no offset, on the paper of the layout.
#include "print_pdf.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pdf_pcl.h"
#include "pdf_render.h"

static bool fail(char *reason, size_t size, const char *what)
{
    snprintf(reason, size, "%s", what);
    return false;
}

bool print_pdf(const char *pcl, size_t size, int paper, char **pdf, size_t *length, char *reason,
               size_t reason_size)
{
    *pdf = nullptr;
    *length = 0;
    pdf_look look = {pdf_paper_of(paper), 0, 0};
    pdf_reader r;
    pdf_reader_init(r, look.paper);
    pdf_feed(r, reinterpret_cast<const unsigned char *>(pcl), size);
    pdf_finish(r);
    if (!r.error.empty())
        return fail(reason, reason_size, r.error.c_str());
    if (r.printer.done.empty())
        return fail(reason, reason_size, "the job has nothing to print");
    FILE *memory = open_memstream(pdf, length);
    if (memory == nullptr)
        return fail(reason, reason_size, strerror(errno));
    pdf_document d;
    std::string error = pdf_document_open(d, memory, look);
    for (const pdf_page &page : r.printer.done)
        if (error.empty())
            pdf_document_add(d, page, look);
    std::string closing = pdf_document_close(d); // closes the stream: *pdf is complete
    if (error.empty())
        error = closing;
    if (!error.empty()) {
        free(*pdf);
        *pdf = nullptr;
        return fail(reason, reason_size, error.c_str());
    }
    return true;
}
