// pdf_printer.cpp — the printer model: placement as a PCL 5 printer does it after a reset,
// the subset of commands the check jobs and the calibration page use, and the page breaks.
#include "pdf_printer.h"

#include <cmath>

pdf_paper pdf_letter(void) { return {8.5, 11.0, 0.25, 8.25}; }

// The A4 logical page is 2338 dots of 1/300 inch wide, starting 71 dots from the edge.
pdf_paper pdf_a4(void) { return {210 / 25.4, 297 / 25.4, 71 / 300.0, (71 + 2338) / 300.0}; }

static const double top_margin = 0.5;
static const double bottom_margin = 0.5; // where perforation skip breaks the page
static const double slack = 1e-9;        // so that 0.25 + 80 * 0.1 counts as 8.25

// Row 0's baseline sits three quarters of a line below the top margin.
static double row_baseline(const pdf_reader &r, double row)
{
    return top_margin + 0.75 * r.vmi + row * r.vmi;
}

void pdf_end_page(pdf_reader &r)
{
    r.cells.clear();
    if (r.page.glyphs.empty())
        return;
    r.done.push_back(std::move(r.page));
    r.page = pdf_page{};
}

static void add_note(std::string &notes, const std::string &seq, const char *what)
{
    if (seq.empty())
        return;
    notes += notes.empty() ? "" : "; ";
    notes += seq + what;
}

// One warning for the whole job, naming it by its number and saying what the printer did.
static void warn_of_clamps(pdf_reader &r)
{
    const pdf_clamps &c = r.clamps;
    std::string notes;
    add_note(notes, c.below, " is below the page: moved up to its bottom edge");
    add_note(notes, c.above, " is above the page: moved down to its top edge");
    add_note(notes, c.left, " is left of the page: moved to its left edge");
    add_note(notes, c.right, " is past the right edge of the page: moved to the edge");
    if (c.dropped > 0)
        add_note(notes, std::to_string(c.dropped),
                 c.dropped == 1 ? " character at the right edge not printed"
                                : " characters at the right edge not printed");
    if (!notes.empty())
        r.warnings.push_back("job " + std::to_string(r.jobs) + ": " + notes);
}

void pdf_end_job(pdf_reader &r)
{
    pdf_end_page(r);
    if (r.job_marked) {
        r.jobs++;
        warn_of_clamps(r);
    }
    r.job_marked = false;
    r.clamps = pdf_clamps{};
}

void pdf_reset(pdf_reader &r)
{
    pdf_end_job(r);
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

// A place off the logical page is taken as the printer takes it: the cursor goes to the
// page's limit on that side, and the job is warned of.
static double clamp(pdf_reader &r, double at, double low, double high, std::string &low_note,
                    std::string &high_note, const std::string &seq)
{
    if (at >= low - slack && at <= high + slack)
        return at;
    std::string &note = at < low ? low_note : high_note;
    if (note.empty())
        note = seq;
    r.job_marked = true;
    return at < low ? low : high;
}

// Beyond what a PCL value can hold is as far as it can go.
static double bounded(const pdf_value &v)
{
    return v.huge ? (v.number < 0 ? -32767 : 32767) : v.number;
}

static void move_row(pdf_reader &r, const pdf_value &v, const std::string &seq)
{
    double rows = bounded(v);
    double y = v.sign ? r.y + rows * r.vmi : row_baseline(r, rows);
    r.y = clamp(r, y, 0, r.paper.height, r.clamps.above, r.clamps.below, seq);
}

static void move_column(pdf_reader &r, const pdf_value &v, const std::string &seq)
{
    double columns = bounded(v);
    double x = v.sign ? r.x + columns * r.hmi : r.paper.left + columns * r.hmi;
    r.x = clamp(r, x, r.paper.left, r.paper.right_limit, r.clamps.left, r.clamps.right, seq);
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

// Where a cell is, to the printer's dot of 1/300 inch: the key under which the page keeps
// the character printed there last.
static uint64_t cell_key(double x, double y)
{
    auto dots = [](double inches) {
        return static_cast<uint64_t>(static_cast<uint32_t>(std::lround(inches * 300)));
    };
    return dots(x) << 32 | dots(y);
}

static void put_glyph(pdf_reader &r, unsigned char byte)
{
    pdf_glyph g = {r.x, r.y, 120 / r.pitch, byte};
    auto [cell, fresh] = r.cells.try_emplace(cell_key(r.x, r.y), r.page.glyphs.size());
    if (fresh)
        r.page.glyphs.push_back(g);
    else
        r.page.glyphs[cell->second] = g;
}

// Every character has its own cell. One whose cell starts at the right edge of the
// logical page is not printed, and the cursor stays at the edge.
void pdf_character(pdf_reader &r, unsigned char byte)
{
    bool ink = byte != ' ';
    r.job_marked = r.job_marked || ink;
    if (r.x >= r.paper.right_limit - slack) {
        r.clamps.dropped += ink ? 1 : 0;
        return;
    }
    if (ink)
        put_glyph(r, byte);
    r.x = std::fmin(r.x + r.hmi, r.paper.right_limit);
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
