// pdf_interpret.h — the reader fed a whole stream at once, for the tests that look at the
// pages a few bytes make.
#pragma once

#include <string>
#include <vector>

#include "pdf_pcl.h"

struct pdf_result {
    std::vector<pdf_page> pages; // of the finished jobs
    std::vector<std::string> warnings;
    std::string error;
    size_t unfinished; // bytes of a last job without its end
};

inline pdf_result pdf_interpret(const std::string &bytes, const pdf_paper &paper)
{
    pdf_reader r;
    pdf_reader_init(r, paper);
    pdf_feed(r, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    pdf_finish(r);
    pdf_result result;
    result.pages = std::move(r.printer.done); // with an error: the jobs finished before it
    result.warnings = std::move(r.printer.warnings);
    result.error = r.error;
    result.unfinished = pdf_unfinished(r);
    return result;
}
