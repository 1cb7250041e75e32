// pdf_printer.cpp — the printer model: placement as a PCL 5 printer does it after a reset,
// the subset of commands the check jobs and the calibration page use, and the page breaks.
#include "pdf_printer.h"

#include <cmath>

pdf_paper pdf_letter(void) { return {8.5, 11.0, 0.25, 8.25}; }

// The A4 logical page is 2338 dots of 1/300 inch wide, starting 71 dots from the edge.
pdf_paper pdf_a4(void) { return {210 / 25.4, 297 / 25.4, 71 / 300.0, (71 + 2338) / 300.0}; }

static const double top_margin = 0.5;
static const double bottom_margin = 0.5; // where perforation skip breaks the page
static const double slack = 1e-9;        // so that 0.25 + 80 * 0.1 still counts as 8.25

// Row 0's baseline sits three quarters of a line below the top margin.
static double row_baseline(const pdf_reader &r, double row)
{
    return top_margin + 0.75 * r.vmi + row * r.vmi;
}

void pdf_end_page(pdf_reader &r)
{
    if (r.page.glyphs.empty())
        return;
    r.done.push_back(std::move(r.page));
    r.page = pdf_page{};
}

void pdf_reset(pdf_reader &r)
{
    pdf_end_page(r);
    r.vmi = 1.0 / 6;
    r.pitch = 10;
    r.hmi = 0.1;
    r.perforation_skip = true;
    r.x = r.paper.left;
    r.y = row_baseline(r, 0);
}

// Only the spacings a PCL printer accepts; it ignores any other.
static void set_line_spacing(pdf_reader &r, double lines_per_inch)
{
    static const int accepted[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 48};
    for (int lpi : accepted)
        if (lines_per_inch == lpi)
            r.vmi = 1.0 / lpi;
}

static void set_pitch(pdf_reader &r, const pdf_value &v)
{
    if (v.huge || v.number < 1 || v.number > 100)
        return; // no font of that pitch: the printer keeps its font
    r.pitch = v.number;
    r.hmi = 1 / v.number;
}

static std::string sequence(char param, char group, char name, const pdf_value &v)
{
    std::string s = "ESC";
    s += param;
    if (group != 0)
        s += group;
    return s + v.text + name;
}

static void move_row(pdf_reader &r, const pdf_value &v, const std::string &seq)
{
    double y = v.sign ? r.y + v.number * r.vmi : row_baseline(r, v.number);
    if (v.huge)
        pdf_fail(r, r.start, seq + ": row out of range");
    else if (y < -slack)
        pdf_fail(r, r.start, seq + ": row above the top of the page");
    else if (y > r.paper.height + slack)
        pdf_fail(r, r.start, seq + ": row below the bottom of the page");
    else
        r.y = y;
}

static void move_column(pdf_reader &r, const pdf_value &v, const std::string &seq)
{
    double x = v.sign ? r.x + v.number * r.hmi : r.paper.left + v.number * r.hmi;
    if (v.huge)
        pdf_fail(r, r.start, seq + ": column out of range");
    else if (x < -slack)
        pdf_fail(r, r.start, seq + ": column left of the page");
    else if (x > r.paper.width + slack)
        pdf_fail(r, r.start, seq + ": column past the right edge of the page");
    else
        r.x = x;
}

void pdf_command(pdf_reader &r, char param, char group, char name, const pdf_value &v)
{
    std::string seq = sequence(param, group, name, v);
    if (param == '&' && group == 'l' && name == 'D')
        set_line_spacing(r, v.number);
    else if (param == '&' && group == 'l' && name == 'L' && (v.number == 0 || v.number == 1))
        r.perforation_skip = v.number == 1;
    else if (param == '&' && group == 'a' && name == 'R')
        move_row(r, v, seq);
    else if (param == '&' && group == 'a' && name == 'C')
        move_column(r, v, seq);
    else if (param == '(' && group == 's' && name == 'H')
        set_pitch(r, v);
    // Any other command changes nothing that this bridge draws.
}

// Every character has its own cell; one that would start past the right limit is dropped,
// but the cursor still moves on.
void pdf_character(pdf_reader &r, unsigned char byte)
{
    if (r.x <= r.paper.right_limit + slack)
        r.page.glyphs.push_back({r.x, r.y, 120 / r.pitch, byte});
    r.x += r.hmi;
}

static void new_page(pdf_reader &r)
{
    pdf_end_page(r);
    r.y = row_baseline(r, 0);
}

// A line feed that leaves the text area starts a new page, at the same column.
static void line_feed(pdf_reader &r)
{
    r.y += r.vmi;
    double bottom = r.paper.height - (r.perforation_skip ? bottom_margin : 0);
    if (r.y - 0.75 * r.vmi >= bottom - slack)
        new_page(r);
}

static void tab(pdf_reader &r)
{
    double stop = 8 * r.hmi;
    r.x = r.paper.left + (std::floor((r.x - r.paper.left) / stop + slack) + 1) * stop;
}

void pdf_control(pdf_reader &r, unsigned char byte)
{
    switch (byte) {
    case '\r': r.x = r.paper.left; break;
    case '\n': line_feed(r); break;
    case '\f': new_page(r); break;
    case '\b': r.x = std::fmax(r.paper.left, r.x - r.hmi); break;
    case '\t': tab(r); break;
    default: break; // SO, SI and DEL print nothing here
    }
}
