// pdf_render.cpp — drawing a page: every character at its own cell in a face with the
// metrics of the printer's Courier where the machine has one (found through fontconfig),
// and the PNG preview of a page.
#include "pdf_render.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cmath>
#include <string>

#include "pdf_symbols.h"

// The printer's default face is a 10-pitch Courier; these match its metrics, and DejaVu
// Sans Mono, with taller capitals, is what every machine with the bridge has.
static const char *const faces[] = {"Nimbus Mono PS", "Liberation Mono"};
static const char fallback_face[] = "DejaVu Sans Mono";

// The family fontconfig gives for the name: the name itself when the machine has it.
static bool installed(const char *family)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(family));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcChar8 *found = nullptr;
    bool same = match != nullptr &&
                FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
                strcasecmp(reinterpret_cast<const char *>(found), family) == 0;
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return same;
}

const char *pdf_font_family(void)
{
    static const char *chosen = nullptr;
    if (chosen == nullptr) {
        chosen = fallback_face;
        for (const char *face : faces)
            if (installed(face)) {
                chosen = face;
                break;
            }
    }
    return chosen;
}

void pdf_use_font(cairo_t *cr)
{
    cairo_select_font_face(cr, pdf_font_family(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    // Outlines as designed: hinting would nudge glyphs off their cells in a preview.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

void pdf_draw(cairo_t *cr, const pdf_page &page, const pdf_look &look, double units_per_inch)
{
    pdf_use_font(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    double size = -1;
    for (const pdf_glyph &g : page.glyphs) {
        if (g.byte == ' ')
            continue;
        if (g.points != size) {
            size = g.points;
            cairo_set_font_size(cr, size / 72 * units_per_inch);
        }
        cairo_move_to(cr, (g.x + look.offset_x) * units_per_inch,
                      (g.y + look.offset_y) * units_per_inch);
        cairo_show_text(cr, pdf_utf8(g.byte).c_str());
    }
}

std::string pdf_write_png(const std::string &path, const pdf_page &page, const pdf_look &look,
                          int dpi)
{
    double inches_wide = page.width > 0 ? page.width : look.paper.width;
    double inches_high = page.width > 0 ? page.height : look.paper.height;
    int width = static_cast<int>(std::lround(inches_wide * dpi));
    int height = static_cast<int>(std::lround(inches_high * dpi));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    pdf_draw(cr, page, look, dpi);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        return "cannot write " + path + ": " + cairo_status_to_string(status);
    return "";
}

void pdf_render_release(void)
{
    cairo_debug_reset_static_data();
    FcFini();
}
