// pdf_printer.h — the printer model under the PCL reader: what each command, control code
// and character does to the cursor and the page. Only the reader calls these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf_page.h"

// What a job asked for off the page: the printer moved the cursor to the page's limit, or
// did not print a character there. The first such sequence of each kind is kept.
struct pdf_clamps {
    std::string below, above, left, right;
    size_t dropped; // characters not printed at the right edge
};

// Which glyph of the page each cell holds: the printer's own (pdf_printer.cpp).
struct pdf_cells;
struct pdf_cells_free {
    void operator()(pdf_cells *cells) const;
};

// The printer's state, and what it has printed for the caller to take; pdf_printer_init
// sets it up.
struct pdf_printer {
    pdf_paper paper;
    pdf_paper default_paper; // the paper after a reset; a job's page-size command changes paper
    double x, y;             // the cursor: left edge of the next cell and its baseline
    double vmi, hmi;         // line height and character width, inches
    double pitch;            // characters per inch of the primary font
    bool perforation_skip;
    pdf_page page;                                    // the page being printed
    std::unique_ptr<pdf_cells, pdf_cells_free> cells; // of the page being printed
    pdf_clamps clamps;                                // of the job being read
    bool job_marked; // the job has printed something, or asked for a place off the page
    int jobs;        // jobs read so far that printed something or were clamped

    std::vector<pdf_page> done;        // finished pages, in order, for the caller to take
    std::vector<std::string> warnings; // one per job that went off the page, ditto
};

// The value field of one parameter, as read.
struct pdf_value {
    bool sign;     // written with + or -: a move relative to the cursor
    double number; // with its sign
    bool huge;     // beyond what a PCL value can hold
    std::string text;
};

void pdf_printer_init(pdf_printer &p, const pdf_paper &paper);
size_t pdf_cells_held(const pdf_printer &p); // cells of the page being printed that hold a glyph
void pdf_reset(pdf_printer &p);              // ESC E: the page is printed, the defaults come back
void pdf_end_page(pdf_printer &p);
void pdf_end_job(pdf_printer &p); // counts the job, and warns when it went off the page
void pdf_command(pdf_printer &p, char param, char group, char name, const pdf_value &v);
void pdf_character(pdf_printer &p, unsigned char byte);
void pdf_control(pdf_printer &p, unsigned char byte);
