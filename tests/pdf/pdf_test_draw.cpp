// pdf_test_draw.cpp — the renderer draws each run of text in one call, and its pages are
// those of the plainest drawing there is: every character moved to and shown alone. Both
// are drawn here side by side, as pixels and as PDF bytes, and must be the very same.
#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "pdf_interpret.h"
#include "pdf_render.h"
#include "pdf_symbols.h"
#include "pdf_test_support.h"

// The reference: one move and one string a character.
static void draw_each_character(cairo_t *cr, const pdf_page &page, const pdf_look &look,
                                double units_per_inch)
{
    pdf_use_font(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (const pdf_glyph &g : page.glyphs) {
        if (g.byte == ' ')
            continue;
        cairo_set_font_size(cr, g.points / 72 * units_per_inch);
        cairo_move_to(cr, (g.x + look.offset_x) * units_per_inch,
                      (g.y + look.offset_y) * units_per_inch);
        cairo_show_text(cr, pdf_utf8(g.byte).c_str());
    }
}

using drawing = void (*)(cairo_t *, const pdf_page &, const pdf_look &, double);

static std::string raster(drawing draw, const pdf_page &page, const pdf_look &look, int dpi)
{
    int width = static_cast<int>(std::lround(look.paper.width * dpi));
    int height = static_cast<int>(std::lround(look.paper.height * dpi));
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw(cr, page, look, dpi);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::string pixels(reinterpret_cast<const char *>(cairo_image_surface_get_data(surface)),
                       static_cast<size_t>(cairo_image_surface_get_stride(surface)) * height);
    cairo_surface_destroy(surface);
    return pixels;
}

static cairo_status_t append(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

static std::string pdf_bytes(drawing draw, const pdf_page &page, const pdf_look &look)
{
    std::string bytes;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(
        append, &bytes, look.paper.width * 72, look.paper.height * 72);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "2024-08-30T12:00:00Z");
    cairo_t *cr = cairo_create(surface);
    draw(cr, page, look, 72);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// The first pixel row where two rasters part, for the message.
static std::string first_difference(const std::string &a, const std::string &b, int dpi,
                                    double width)
{
    size_t stride = static_cast<size_t>(cairo_format_stride_for_width(
        CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width * dpi))));
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        if (a[i] != b[i])
            return "first at pixel " + std::to_string(i % stride / 4) + "," +
                   std::to_string(i / stride);
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// Pages in both pitches, every printable byte, text overprinted and offsets that are no
// whole number of pixels: a glyph even a 1/256 of a pixel off its cell shows here.
static std::vector<pdf_page> sample_pages(void)
{
    check_job compressed = sample_check();
    compressed.amount = "ONE THOUSAND TWO HUNDRED FIFTY SEVEN AND 00/100";
    std::string every_byte;
    for (int b = 33; b < 256; b++)
        if (b != 127)
            every_byte += static_cast<char>(b);
    std::string prn = job_bytes(sample_check()) + job_bytes(compressed) + "\033&l12D" +
                      every_byte.substr(0, 64) + "\r\n" + every_byte.substr(64, 64) +
                      "\033(s16.66H\r\n" + every_byte.substr(128) + "\rXXXX____\033E";
    pdf_result r = pdf_interpret(prn, pdf_letter());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.pages.size(), 3u);
    return r.pages;
}

TEST(PdfDraw, RunsDrawnInOneCallAreThePagesDrawnCharacterByCharacter)
{
    std::vector<pdf_page> pages = sample_pages();
    const pdf_look looks[] = {{pdf_letter(), 0, 0},
                              {pdf_letter(), 0.0137, -0.0291},
                              {pdf_a4(), -0.1, 0.05},
                              {pdf_letter(), -0.31, -0.6}}; // some glyphs partly or all off

    for (const pdf_look &look : looks)
        for (size_t p = 0; p < pages.size(); p++) {
            SCOPED_TRACE("page " + std::to_string(p + 1) + ", offset " +
                         std::to_string(look.offset_x) + "," + std::to_string(look.offset_y));
            for (int dpi : {72, 100, 150, 300}) {
                SCOPED_TRACE(std::to_string(dpi) + " dpi");
                std::string want = raster(draw_each_character, pages[p], look, dpi);
                std::string got = raster(pdf_draw, pages[p], look, dpi);
                EXPECT_TRUE(got == want) << first_difference(got, want, dpi, look.paper.width);
            }
            std::string want = pdf_bytes(draw_each_character, pages[p], look);
            std::string got = pdf_bytes(pdf_draw, pages[p], look);
            EXPECT_GT(want.size(), 1000u);
            EXPECT_TRUE(got == want) << "the PDFs differ";
        }
}
