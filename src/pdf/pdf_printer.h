// pdf_printer.h — the printer model under the PCL reader: what each command, control code
// and character does to the cursor and the page. Only the reader calls these.
#pragma once

#include <string>

#include "pdf_pcl.h"

// The value field of one parameter, as read.
struct pdf_value {
    bool sign;     // written with + or -: a move relative to the cursor
    double number; // with its sign
    bool huge;     // beyond what a PCL value can hold
    std::string text;
};

void pdf_reset(pdf_reader &r); // ESC E: the page is printed, the defaults come back
void pdf_end_page(pdf_reader &r);
void pdf_end_job(pdf_reader &r); // counts the job, and warns when it went off the page
void pdf_command(pdf_reader &r, char param, char group, char name, const pdf_value &v);
void pdf_character(pdf_reader &r, unsigned char byte);
void pdf_control(pdf_reader &r, unsigned char byte);
// Records the first error, at the offset of the escape sequence or byte being read.
void pdf_fail(pdf_reader &r, size_t at, const std::string &what);
