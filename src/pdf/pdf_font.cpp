// pdf_font.cpp — the face the pages are drawn in: one with the metrics of the printer's
// Courier where the machine has one (found through fontconfig).
#include "pdf_font.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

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
