// pdf_render.cpp — the PNG preview of a page, and what the renderer holds until it is let
// go.
#include "pdf_render.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <string>

std::string pdf_write_png(const std::string &path, const pdf_page &page, const pdf_look &look,
                          int dpi)
{
    // A page without a width of its own takes both measures from the look's paper.
    double inches_wide = page.width > 0 ? page.width : look.paper.width;
    double inches_high = page.width > 0 ? page.height : look.paper.height;
    // A4 at 100 dpi: 8.268 by 11.693 inches rounds to 827 by 1169 pixels.
    int width = static_cast<int>(std::lround(inches_wide * dpi));
    int height = static_cast<int>(std::lround(inches_high * dpi));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    // A new image surface starts out black, which would hide the black characters.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    pdf_draw(cr, page, look, dpi);
    // The context keeps its first error, so one look covers every call above.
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
    // Cairo's caches hold fontconfig objects, so they go before FcFini.
    cairo_debug_reset_static_data();
    FcFini();
}
