// pdf_bench_floor.cpp — the floor the bridge is measured against: the plainest program that
// turns the check writer's jobs into the same PDF. It knows only the commands those jobs
// send, reads the whole file at once, and draws each run of text in one call.
//
//     pdf_bench_floor PRN OUT.pdf FAMILY
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cp437.h"

struct floor_state {
    cairo_t *cr;
    double x, y, vmi, hmi, pitch, size;
    bool inked; // the page has text
};

static void reset(floor_state &s)
{
    s.vmi = 1.0 / 6;
    s.pitch = 10;
    s.hmi = 0.1;
    s.x = 0.25;
    s.y = 0.5 + 0.75 * s.vmi;
}

// cairo keeps a point on 1/256 of a unit; so do the bridge's glyphs.
static double on_grid(double inches) { return std::nearbyint(inches * 72 * 256) / 256; }

static void text_run(floor_state &s, const std::string &text)
{
    std::string utf8;
    for (unsigned char c : text)
        utf8 += c < 128 ? std::string(1, static_cast<char>(c)) : cp437_utf8(c);
    if (120 / s.pitch != s.size) {
        s.size = 120 / s.pitch;
        cairo_set_font_size(s.cr, s.size);
    }
    cairo_glyph_t *glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(s.cr), 0, 0, utf8.data(),
                                     static_cast<int>(utf8.size()), &glyphs, &count, nullptr,
                                     nullptr, nullptr);
    int kept = 0;
    for (int i = 0; i < count; i++, s.x += s.hmi)
        if (text[static_cast<size_t>(i)] != ' ')
            glyphs[kept++] = {glyphs[i].index, on_grid(s.x), on_grid(s.y)};
    if (kept > 0)
        cairo_show_glyphs(s.cr, glyphs, kept);
    s.inked = s.inked || kept > 0;
    cairo_glyph_free(glyphs);
}

// ESC & a # R, ESC & a # C, ESC & l # D, ESC & l # L, ESC ( s # H and ESC E; anything
// else stops the floor, which is not a printer.
static size_t command(floor_state &s, const std::string &b, size_t at)
{
    if (b[at + 1] == 'E') {
        if (s.inked)
            cairo_show_page(s.cr);
        s.inked = false;
        reset(s);
        return at + 2;
    }
    char *end = nullptr;
    double n = strtod(b.c_str() + at + 3, &end);
    std::string which = b.substr(at + 1, 2) + *end;
    if (which == "&aR")
        s.y = 0.5 + 0.75 * s.vmi + n * s.vmi;
    else if (which == "&aC")
        s.x = 0.25 + n * s.hmi;
    else if (which == "&lD")
        s.vmi = 1 / n;
    else if (which == "(sH") {
        s.pitch = n;
        s.hmi = 1 / n;
    } else if (which != "&lL") {
        fprintf(stderr, "pdf_bench_floor: a command it does not know at byte %zu\n", at);
        exit(1);
    }
    return static_cast<size_t>(end + 1 - b.c_str());
}

static std::string read_file(const char *path)
{
    FILE *f = fopen(path, "rb");
    std::string bytes;
    char buffer[65536];
    for (size_t n; f != nullptr && (n = fread(buffer, 1, sizeof buffer, f)) > 0;)
        bytes.append(buffer, n);
    if (f != nullptr)
        fclose(f);
    return bytes;
}

static cairo_status_t write_out(void *file, const unsigned char *data, unsigned int length)
{
    return fwrite(data, 1, length, static_cast<FILE *>(file)) == length ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    std::string b = read_file(argv[1]);
    FILE *out = fopen(argv[2], "wb");
    if (out == nullptr)
        return 1;
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(write_out, out, 612, 792);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "veldran-pdf");
    floor_state s = {cairo_create(surface), 0, 0, 0, 0, 0, -1, false};
    cairo_select_font_face(s.cr, argv[3], CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(s.cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgb(s.cr, 0, 0, 0);
    reset(s);
    for (size_t at = 0; at < b.size();) {
        size_t next = b.find_first_of("\033\r\n", at);
        if (next == std::string::npos)
            next = b.size();
        if (next > at)
            text_run(s, b.substr(at, next - at));
        if (next < b.size() && b[next] == '\033')
            next = command(s, b, next);
        else if (next < b.size()) {
            if (b[next] == '\r')
                s.x = 0.25;
            else
                s.y += s.vmi;
            next++;
        }
        at = next;
    }
    cairo_destroy(s.cr);
    cairo_surface_finish(surface);
    int status = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS ? 0 : 1;
    cairo_surface_destroy(surface);
    cairo_debug_reset_static_data(); // the font caches let go, for the leak checker
    FcFini();
    return fclose(out) == 0 ? status : 1;
}
