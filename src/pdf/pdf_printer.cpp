// pdf_printer.cpp — the printer model: placement as a PCL 5 printer does it after a reset,
// the subset of commands the check jobs and the calibration page use, and the page breaks.
#include "pdf_printer.h"

#include <cmath>
#include <unordered_map>

pdf_paper pdf_letter(void) { return {8.5, 11.0, 0.25, 8.25}; }

pdf_paper pdf_legal(void) { return {8.5, 14.0, 0.25, 8.25}; }

// The A4 logical page is 2338 dots of 1/300 inch wide, starting 71 dots from the edge.
pdf_paper pdf_a4(void) { return {210 / 25.4, 297 / 25.4, 71 / 300.0, (71 + 2338) / 300.0}; }

pdf_paper pdf_paper_of(int paper)
{
    return paper == 1 ? pdf_a4() : paper == 2 ? pdf_legal() : pdf_letter();
}

static const double top_margin = 0.5;
static const double bottom_margin = 0.5; // where perforation skip breaks the page
static const double slack = 1e-9;        // so that 0.25 + 80 * 0.1 counts as 8.25

// Row 0's baseline sits three quarters of a line below the top margin.
static double row_baseline(const pdf_printer &p, double row)
{
    return top_margin + 0.75 * p.vmi + row * p.vmi;
}

// A cell's place -> its glyph on the page.
struct pdf_cells {
    std::unordered_map<uint64_t, size_t> glyph_of;
};

void pdf_cells_free::operator()(pdf_cells *cells) const { delete cells; }

size_t pdf_cells_held(const pdf_printer &p) { return p.cells->glyph_of.size(); }

void pdf_printer_init(pdf_printer &p, const pdf_paper &paper)
{
    p = pdf_printer{};
    p.cells.reset(new pdf_cells);
    p.paper = paper;
    p.default_paper = paper;
    pdf_reset(p);
}

void pdf_end_page(pdf_printer &p)
{
    p.cells->glyph_of.clear();
    if (p.page.glyphs.empty())
        return;
    p.page.width = p.paper.width;
    p.page.height = p.paper.height;
    p.done.push_back(std::move(p.page));
    p.page = pdf_page{};
}

static void add_note(std::string &notes, const std::string &seq, const char *what)
{
    if (seq.empty())
        return;
    notes += notes.empty() ? "" : "; ";
    notes += seq + what;
}

// One warning for the whole job, naming it by its number and saying what the printer did.
static void warn_of_clamps(pdf_printer &p)
{
    const pdf_clamps &c = p.clamps;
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
        p.warnings.push_back("job " + std::to_string(p.jobs) + ": " + notes);
}

void pdf_end_job(pdf_printer &p)
{
    pdf_end_page(p);
    if (p.job_marked) {
        p.jobs++;
        warn_of_clamps(p);
    }
    p.job_marked = false;
    p.clamps = pdf_clamps{};
}

void pdf_reset(pdf_printer &p)
{
    pdf_end_job(p);
    p.paper = p.default_paper;
    p.vmi = 1.0 / 6;
    p.pitch = 10;
    p.hmi = 0.1;
    p.perforation_skip = true;
    p.x = p.paper.left;
    p.y = row_baseline(p, 0);
}

// Only the spacings a PCL printer accepts; it ignores any other.
static void set_line_spacing(pdf_printer &p, double lines_per_inch)
{
    static const int accepted[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 48};
    for (int lpi : accepted)
        if (lines_per_inch == lpi)
            p.vmi = 1.0 / lpi;
}

static void set_pitch(pdf_printer &p, const pdf_value &v)
{
    if (v.huge || v.number < 1 || v.number > 100)
        return; // no font of that pitch: the printer keeps its font
    p.pitch = v.number;
    p.hmi = 1 / v.number;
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
static double clamp(pdf_printer &p, double at, double low, double high, std::string &low_note,
                    std::string &high_note, const std::string &seq)
{
    if (at >= low - slack && at <= high + slack)
        return at;
    std::string &note = at < low ? low_note : high_note;
    if (note.empty())
        note = seq;
    p.job_marked = true;
    return at < low ? low : high;
}

// Beyond what a PCL value can hold is as far as it can go.
static double bounded(const pdf_value &v)
{
    return v.huge ? (v.number < 0 ? -32767 : 32767) : v.number;
}

static void move_row(pdf_printer &p, const pdf_value &v, const std::string &seq)
{
    double rows = bounded(v);
    double y = v.sign ? p.y + rows * p.vmi : row_baseline(p, rows);
    p.y = clamp(p, y, 0, p.paper.height, p.clamps.above, p.clamps.below, seq);
}

static void move_column(pdf_printer &p, const pdf_value &v, const std::string &seq)
{
    double columns = bounded(v);
    double x = v.sign ? p.x + columns * p.hmi : p.paper.left + columns * p.hmi;
    p.x = clamp(p, x, p.paper.left, p.paper.right_limit, p.clamps.left, p.clamps.right, seq);
}

// ESC & l # A: another size than the page's lets a page printed so far come out on the
// paper it was begun on, and the cursor goes to the top of the new page; the same size
// again (a job sent once more onto what a cut-off one left) changes nothing, nor does a
// size the bridge has no paper for, as a printer ignores it.
static void set_page_size(pdf_printer &p, const pdf_value &v)
{
    int number = v.huge ? -1 : static_cast<int>(v.number);
    if (number != 2 && number != 26 && number != 3)
        return;
    pdf_paper paper = number == 26 ? pdf_a4() : number == 3 ? pdf_legal() : pdf_letter();
    if (paper.height == p.paper.height && paper.width == p.paper.width)
        return;
    pdf_end_page(p);
    p.paper = paper;
    p.x = p.paper.left;
    p.y = row_baseline(p, 0);
}

void pdf_command(pdf_printer &p, char param, char group, char name, const pdf_value &v)
{
    std::string seq = sequence(param, group, name, v);
    if (param == '&' && group == 'l' && name == 'D')
        set_line_spacing(p, v.number);
    else if (param == '&' && group == 'l' && name == 'L' && (v.number == 0 || v.number == 1))
        p.perforation_skip = v.number == 1;
    else if (param == '&' && group == 'l' && name == 'A')
        set_page_size(p, v);
    else if (param == '&' && group == 'a' && name == 'R')
        move_row(p, v, seq);
    else if (param == '&' && group == 'a' && name == 'C')
        move_column(p, v, seq);
    else if (param == '(' && group == 's' && name == 'H')
        set_pitch(p, v);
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

static void put_glyph(pdf_printer &p, unsigned char byte)
{
    pdf_glyph g = {p.x, p.y, 120 / p.pitch, byte};
    auto [cell, fresh] = p.cells->glyph_of.try_emplace(cell_key(p.x, p.y), p.page.glyphs.size());
    if (fresh)
        p.page.glyphs.push_back(g);
    else
        p.page.glyphs[cell->second] = g;
}

// Every character has its own cell. One whose cell starts at the right edge of the
// logical page is not printed, and the cursor stays at the edge.
void pdf_character(pdf_printer &p, unsigned char byte)
{
    bool ink = byte != ' ';
    p.job_marked = p.job_marked || ink;
    if (p.x >= p.paper.right_limit - slack) {
        p.clamps.dropped += ink ? 1 : 0;
        return;
    }
    if (ink)
        put_glyph(p, byte);
    p.x = std::fmin(p.x + p.hmi, p.paper.right_limit);
}

static void new_page(pdf_printer &p)
{
    pdf_end_page(p);
    p.y = row_baseline(p, 0);
}

// A line feed that leaves the text area starts a new page, at the same column.
static void line_feed(pdf_printer &p)
{
    p.y += p.vmi;
    double bottom = p.paper.height - (p.perforation_skip ? bottom_margin : 0);
    if (p.y - 0.75 * p.vmi >= bottom - slack)
        new_page(p);
}

static void tab(pdf_printer &p)
{
    double stop = 8 * p.hmi;
    p.x = p.paper.left + (std::floor((p.x - p.paper.left) / stop + slack) + 1) * stop;
}

void pdf_control(pdf_printer &p, unsigned char byte)
{
    switch (byte) {
    case '\r': p.x = p.paper.left; break;
    case '\n': line_feed(p); break;
    case '\f': new_page(p); break;
    case '\b': p.x = std::fmax(p.paper.left, p.x - p.hmi); break;
    case '\t': tab(p); break;
    default: break; // SO, SI and DEL print nothing here
    }
}
