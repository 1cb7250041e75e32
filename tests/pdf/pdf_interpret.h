// pdf_interpret.h — the reader fed a whole stream at once, for the tests that look at the
// pages a few bytes make.
#pragma once

#include <string>
#include <vector>

#include "pdf_pcl.h"

struct pdf_result {
    std::vector<pdf_page> pages;
    std::string error;
};

inline pdf_result pdf_interpret(const std::string &bytes, const pdf_paper &paper)
{
    pdf_reader r;
    pdf_reader_init(r, paper);
    pdf_feed(r, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    pdf_finish(r);
    pdf_result result;
    result.pages = std::move(r.printer.done); // with an error: the pages finished before it
    result.error = r.error;
    return result;
}
