// pdf_pcl.h — the PCL reader of the PDF bridge: the bytes sent to the printer in, pages of
// placed characters out. No output library here, so it can be fed bytes and checked alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The page as a PCL 5 printer sets it up after a reset, in inches from the top-left corner.
struct pdf_paper {
    double width, height;
    double left;        // left edge of the logical page: column 0 starts here
    double right_limit; // its right edge: a character whose cell starts here is not printed
};

pdf_paper pdf_letter(void);
pdf_paper pdf_a4(void);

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
};

// What a job asked for off the page: the printer moved the cursor to the page's limit, or
// did not print a character there. The first such sequence of each kind is kept.
struct pdf_clamps {
    std::string below, above, left, right;
    size_t dropped; // characters not printed at the right edge
};

// scan_pjl: at the start of a line after a Universal Exit Language; scan_pjl_line: inside
// a PJL command line, up to its line feed.
enum pdf_scan {
    scan_text,
    scan_escape,
    scan_group,
    scan_value,
    scan_data,
    scan_pjl,
    scan_pjl_line
};

// The printer's state and the escape sequence being read; pdf_reader_init sets it up.
struct pdf_reader {
    pdf_paper paper;
    double x, y;     // the cursor: left edge of the next cell and its baseline
    double vmi, hmi; // line height and character width, inches
    double pitch;    // characters per inch of the primary font
    bool perforation_skip;
    pdf_page page;                              // the page being printed
    std::unordered_map<uint64_t, size_t> cells; // a cell's place -> its glyph on the page
    pdf_clamps clamps;                          // of the job being read
    bool job_marked; // the job has printed something, or asked for a place off the page
    int jobs;        // jobs read so far that printed something or were clamped

    pdf_scan scan;
    char param, group; // of the escape sequence being read (group 0 when it has none)
    std::string value; // its value field so far
    size_t skip;       // bytes of binary data still to pass over
    bool data_inside;  // the data's parameter was lower case: the sequence goes on after it
    size_t pjl_seen;   // bytes of "@PJL" matched at the start of the line
    size_t offset;     // bytes read so far
    size_t start;      // offset of the escape sequence being read

    unsigned char head[8]; // the stream's first bytes, held until it is known what it is
    size_t head_size;
    bool head_read;

    std::vector<pdf_page> done;        // finished pages, in order, for the caller to take
    std::vector<std::string> warnings; // one per job that went off the page, ditto
    std::string error;                 // set once; nothing more is read after it
};

void pdf_reader_init(pdf_reader &r, const pdf_paper &paper);
// Reads more of the stream; false once an error has been found.
bool pdf_feed(pdf_reader &r, const unsigned char *bytes, size_t count);
// The end of the stream: a page with something on it is finished as the printer ejects it.
bool pdf_finish(pdf_reader &r);

struct pdf_result {
    std::vector<pdf_page> pages;
    std::string error;
};

// The whole stream at once.
pdf_result pdf_interpret(const std::string &bytes, const pdf_paper &paper);
