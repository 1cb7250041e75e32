// pdf_test_ink.cpp — finding a rendered page's ink pixel by pixel, and working out from the
// placement rule and the font's outlines where that ink belongs.
#include <cairo.h>

#include <vector>

#include "pdf_render.h"
#include "pdf_test_support.h"

static const double gap = 1.0 / 3; // wider than any space inside one text

// Cairo keeps such a pixel as a 32-bit word in the machine's own byte order, so green is bits 8 to
// 15 on any machine. Green alone decides, at half brightness.
static bool dark(const unsigned char *row, int x)
{
    uint32_t pixel = reinterpret_cast<const uint32_t *>(row)[x];
    int green = (pixel >> 8) & 0xFF;
    return green < 128;
}

// The boxes of one band of rows [top, bottom).
static void band_boxes(const unsigned char *data, int stride, int width, int top, int bottom,
                       int dpi, std::vector<ink_box> &boxes)
{
    std::vector<bool> column(width, false);
    for (int y = top; y < bottom; y++)
        for (int x = 0; x < width; x++)
            if (dark(data + y * stride, x))
                column[x] = true;
    // At 100 dpi this is 33, and it takes 34 blank columns to end a box: with ink last at 50, the
    // box closes at x = 84.
    int gap_pixels = static_cast<int>(gap * dpi);
    int start = -1, last = -1;
    // One step past the last column, to close a box whose ink reaches the right edge.
    for (int x = 0; x <= width; x++) {
        bool ink = x < width && column[x];
        if (start >= 0 && (x == width || (!ink && x - last > gap_pixels))) {
            boxes.push_back({static_cast<double>(start) / dpi, static_cast<double>(top) / dpi,
                             static_cast<double>(last + 1) / dpi,
                             static_cast<double>(bottom) / dpi});
            start = -1;
        }
        if (ink) {
            if (start < 0)
                start = x;
            last = x;
        }
    }
}

// The vertical extent of each box: the rows of its own columns that carry ink.
static void trim_box(const unsigned char *data, int stride, int dpi, ink_box &b)
{
    // Rounded, not cut: pixel 29 at 100 dpi is 0.29 inch, and 0.29 * 100 comes to just under 29,
    // which would cut to 28.
    int left = static_cast<int>(b.left * dpi + 0.5), right = static_cast<int>(b.right * dpi + 0.5);
    int top = static_cast<int>(b.top * dpi + 0.5), bottom = static_cast<int>(b.bottom * dpi + 0.5);
    int first = bottom, last = top - 1;
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
            if (dark(data + y * stride, x)) {
                first = std::min(first, y);
                last = y;
            }
    b.top = static_cast<double>(first) / dpi;
    b.bottom = static_cast<double>(last + 1) / dpi;
}

// Cuts the page into bands of rows with ink, each band into boxes at wide blank stretches, then
// trims each box. Boxes come top to bottom and, within a band, left to right, in inches; a picture
// that cannot be read gives none.
std::vector<ink_box> find_ink(const std::string &png_path, int dpi)
{
    std::vector<ink_box> boxes;
    cairo_surface_t *png = cairo_image_surface_create_from_png(png_path.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return boxes;
    }
    cairo_surface_flush(png);
    const unsigned char *data = cairo_image_surface_get_data(png);
    int width = cairo_image_surface_get_width(png), height = cairo_image_surface_get_height(png);
    int stride = cairo_image_surface_get_stride(png);
    int top = -1;
    // Row height counts as blank, without being read, and closes a band that reaches the bottom
    // edge.
    for (int y = 0; y <= height; y++) {
        bool ink = false;
        for (int x = 0; y < height && x < width && !ink; x++)
            ink = dark(data + y * stride, x);
        if (ink && top < 0)
            top = y;
        if (!ink && top >= 0) {
            size_t first = boxes.size();
            band_boxes(data, stride, width, top, y, dpi, boxes);
            for (size_t i = first; i < boxes.size(); i++)
                trim_box(data, stride, dpi, boxes[i]);
            top = -1;
        }
    }
    cairo_surface_destroy(png);
    return boxes;
}

// x and y are the start of the baseline in inches, hmi the advance from one character to the next,
// used in place of the font's own.
ink_box expected_ink(const std::string &text, double x, double y, double hmi, double points)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t *cr = cairo_create(surface);
    pdf_use_font(cr);
    // Measured large, in 1/7200 inch, so that the outlines come out exact.
    cairo_set_font_size(cr, points * 100);
    // Inside out, so that the first glyph sets all four edges; a text of blanks alone leaves it
    // so.
    ink_box box = {1e9, 1e9, -1e9, -1e9};
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == ' ')
            continue;
        char one[2] = {text[i], 0};
        cairo_text_extents_t e;
        cairo_text_extents(cr, one, &e);
        double cell = x + static_cast<double>(i) * hmi;
        box.left = std::min(box.left, cell + e.x_bearing / 7200);
        box.right = std::max(box.right, cell + (e.x_bearing + e.width) / 7200);
        // y_bearing is negative for ink above the baseline, as y grows down the page.
        box.top = std::min(box.top, y + e.y_bearing / 7200);
        box.bottom = std::max(box.bottom, y + (e.y_bearing + e.height) / 7200);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return box;
}
