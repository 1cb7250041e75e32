// pdf_draw.cpp — drawing a page: every character at its own cell, a run of text at a time.
// A run is drawn in one call, and the page is the very one that drawing each character
// alone gives: the same glyphs at the same points, the same pixels.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pdf_render.h"
#include "pdf_symbols.h"

// What the font holds for a byte: its glyph (0, the font's blank box, for a byte it
// lacks) and the box of its ink from the glyph's origin.
struct glyph_info {
    unsigned long index;
    double left, top, right, bottom;
    bool ink, known;
};

// The bytes of one size, each looked up the first time it is drawn.
struct glyph_table {
    cairo_scaled_font_t *font;
    glyph_info bytes[256];
};

static const glyph_info &glyph_of(glyph_table &table, unsigned char byte)
{
    glyph_info &info = table.bytes[byte];
    if (info.known)
        return info;
    cairo_glyph_t *glyphs = nullptr;
    int count = 0;
    std::string text = pdf_utf8(byte);
    cairo_scaled_font_text_to_glyphs(table.font, 0, 0, text.c_str(), static_cast<int>(text.size()),
                                     &glyphs, &count, nullptr, nullptr, nullptr);
    cairo_glyph_t glyph = {count > 0 ? glyphs[0].index : 0, 0, 0};
    cairo_glyph_free(glyphs);
    cairo_text_extents_t e;
    cairo_scaled_font_glyph_extents(table.font, &glyph, 1, &e);
    info = {glyph.index,
            e.x_bearing,
            e.y_bearing,
            e.x_bearing + e.width,
            e.y_bearing + e.height,
            e.width > 0 && e.height > 0,
            true};
    return info;
}

// Glyphs on one baseline whose ink stays apart. cairo draws the glyphs of one call one
// by one only while no glyph's ink reaches into the ink of those before it; else it sums
// their coverage first, and an edge pixel that two glyphs share comes out darker than
// one drawn over the other. On an image it judges that with each glyph moved to its
// whole pixel, as it draws them. A glyph that comes that close (or within a rounding of
// it) begins a new run.
struct glyph_run {
    std::vector<cairo_glyph_t> glyphs;
    bool whole_pixels;    // the glyphs go onto an image
    double width, height; // of the page, in units
    double baseline, ink_left, ink_right;
};

static const double ink_margin = 1.0 / 64; // of a unit: far more than cairo's rounding

static void draw_run(cairo_t *cr, glyph_run &run)
{
    if (!run.glyphs.empty())
        cairo_show_glyphs(cr, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
    run.glyphs.clear();
}

// A glyph with no ink, or with ink off the page, is one that cairo may leave out when it
// comes alone, depending on where it falls: it is drawn alone, as it always was.
static bool drawn_alone(const glyph_run &run, const cairo_glyph_t &glyph, const glyph_info &info)
{
    const double m = 1; // the move to a whole pixel, and more
    return !info.ink || glyph.x + info.left < m || glyph.y + info.top < m ||
           glyph.x + info.right > run.width - m || glyph.y + info.bottom > run.height - m;
}

static void add_to_run(cairo_t *cr, glyph_run &run, const cairo_glyph_t &glyph,
                       const glyph_info &info)
{
    double origin = run.whole_pixels ? std::floor(glyph.x + 0.5) : glyph.x;
    double left = origin + info.left, right = origin + info.right;
    bool apart = glyph.y == run.baseline &&
                 (left >= run.ink_right + ink_margin || right <= run.ink_left - ink_margin);
    bool alone = drawn_alone(run, glyph, info);
    if (!run.glyphs.empty() && (alone || !apart))
        draw_run(cr, run);
    if (run.glyphs.empty()) {
        run.baseline = glyph.y;
        run.ink_left = left;
        run.ink_right = right;
    }
    run.glyphs.push_back(glyph);
    run.ink_left = std::min(run.ink_left, left);
    run.ink_right = std::max(run.ink_right, right);
    if (alone)
        draw_run(cr, run);
}

// Where a move to the cell puts the glyph: cairo keeps a point on 1/256 of a device
// unit, and a glyph a hair off that lands on another pixel.
static cairo_glyph_t placed(cairo_t *cr, unsigned long index, double x, double y)
{
    cairo_move_to(cr, x, y);
    cairo_glyph_t glyph = {index, 0, 0};
    cairo_get_current_point(cr, &glyph.x, &glyph.y);
    return glyph;
}

void pdf_draw(cairo_t *cr, const pdf_page &page, const pdf_look &look, double units_per_inch)
{
    pdf_use_font(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    bool image = cairo_surface_get_type(cairo_get_target(cr)) == CAIRO_SURFACE_TYPE_IMAGE;
    glyph_run run = {
        {}, image, look.paper.width * units_per_inch, look.paper.height * units_per_inch, 0, 0, 0};
    run.glyphs.reserve(page.glyphs.size());
    glyph_table table{};
    double size = -1;
    for (const pdf_glyph &g : page.glyphs) {
        if (g.byte == ' ')
            continue;
        if (g.points != size) {
            draw_run(cr, run);
            size = g.points;
            cairo_set_font_size(cr, size / 72 * units_per_inch);
            table = glyph_table{};
            table.font = cairo_get_scaled_font(cr);
        }
        const glyph_info &info = glyph_of(table, g.byte);
        cairo_glyph_t glyph = placed(cr, info.index, (g.x + look.offset_x) * units_per_inch,
                                     (g.y + look.offset_y) * units_per_inch);
        add_to_run(cr, run, glyph, info);
    }
    draw_run(cr, run);
    cairo_new_path(cr);
}
