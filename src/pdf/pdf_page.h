// pdf_page.h — what the PDF bridge's reader hands to its renderer: the paper, and pages of
// placed characters.
#pragma once

#include <vector>

// The page as a PCL 5 printer sets it up after a reset, in inches from the top-left corner.
struct pdf_paper {
    double width, height;
    double left;        // left edge of the logical page: column 0 starts here
    double right_limit; // its right edge: a character whose cell starts here is not printed
};

pdf_paper pdf_letter(void);
pdf_paper pdf_a4(void);
pdf_paper pdf_legal(void);
// 0 letter, 1 A4, 2 legal: the order of --paper's names.
pdf_paper pdf_paper_of(int paper);

// One character on the page: the left edge of its cell and its baseline, in inches.
struct pdf_glyph {
    double x, y;
    double points; // font size: 12 pt at 10 characters per inch, scaled with the pitch
    unsigned char byte;
};

// Blanks print nothing and are not kept; a character printed over another in the same
// cell takes its place, so a page never holds more glyphs than it has cells.
struct pdf_page {
    std::vector<pdf_glyph> glyphs;
    double width = 0, height = 0; // the paper it was printed on, in inches; 0 for the look's
};
