// pdf_outputs.h — where the pages go: the PDF of the whole input, the PNG previews, the
// one-page PDF handed to the user's command, and that PDF kept when the command failed.
#pragma once

#include <string>

#include "pdf_options.h"
#include "pdf_render.h"

struct pdf_outputs {
    const pdf_options *o;
    pdf_look look;
    bool has_document;
    pdf_document document;
    std::string temp_path; // the PDF as it is written; it takes the output's name at the end
    std::string each_dir;  // a private folder for the one-page PDFs
    int pages;
    bool placed;          // the PDF has taken the output's name
    std::string kept_dir; // where a page whose command failed is kept
    int kept;             // pages kept there
    bool lost;            // a page whose command failed could not be kept either
};

// Each says what failed on the standard error and returns false.
bool pdf_outputs_open(pdf_outputs &out, const pdf_options &o);
bool pdf_outputs_page(pdf_outputs &out, const pdf_page &page);
// Puts the PDF in place when it has pages (else removes it) and cleans up.
bool pdf_outputs_close(pdf_outputs &out);
