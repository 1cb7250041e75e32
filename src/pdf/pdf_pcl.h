// pdf_pcl.h — the PCL reader of the PDF bridge: the bytes sent to the printer in, pages of
// placed characters out, job by job. No output library here, so it can be fed bytes and
// checked alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pdf_printer.h"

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

// The escape sequence being read, over the printer it drives; pdf_reader_init sets it up.
struct pdf_reader {
    pdf_printer printer; // what the bytes did, and the pages and warnings they made

    pdf_scan scan;
    char param, group; // of the escape sequence being read (group 0 when it has none)
    std::string value; // its value field so far
    size_t skip;       // bytes of binary data still to pass over
    bool data_inside;  // the data's parameter was lower case: the sequence goes on after it
    size_t pjl_seen;   // bytes of "@PJL" matched at the start of the line
    size_t offset;     // bytes read so far
    size_t start;      // offset of the escape sequence being read

    // A job is finished at its printer reset. Until then its pages and warnings are held
    // back: a job cut off is sent again whole or ended with a reset, and only then printed.
    size_t finished_at;       // bytes up to the end of the last finished job
    size_t finished_pages;    // of printer.done, those of finished jobs
    size_t finished_warnings; // of printer.warnings, ditto

    unsigned char head[8]; // the stream's first bytes, held until it is known what it is
    size_t head_size;
    bool head_read;

    std::string error; // set once; nothing more is read after it
};

void pdf_reader_init(pdf_reader &r, const pdf_paper &paper);
// Reads more of the stream; false once an error has been found. An escape sequence broken
// off, or an ESC before a byte that begins no command, is dropped with a warning, as a
// printer drops it, and the stream goes on.
bool pdf_feed(pdf_reader &r, const unsigned char *bytes, size_t count);
// Moves the pages and warnings of the jobs finished so far to the ends of pages and warnings.
void pdf_hand_over(pdf_reader &r, std::vector<pdf_page> &pages, std::vector<std::string> &warnings);
// The end of the stream. A job not finished by then is left out: printer.done and
// printer.warnings keep only what finished jobs made, and pdf_unfinished tells of the rest.
bool pdf_finish(pdf_reader &r);
// Bytes after the last finished job; the job they begin is number printer.jobs + 1.
size_t pdf_unfinished(const pdf_reader &r);
