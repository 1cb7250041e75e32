// fuzz_pdf.cpp — the PCL reader of the PDF bridge on any stream, fed in pieces of any sizes
// and its finished jobs handed over as they come: the pages, the warnings, the error and
// the unfinished last job are those of the stream read whole, every character lies at a
// finite place in a font of some size, and no byte makes more than one character.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "pdf_interpret.h"

static void check_same(const std::vector<pdf_page> &a, const std::vector<pdf_page> &b)
{
    FUZZ_CHECK(a.size() == b.size());
    for (size_t p = 0; p < a.size(); p++) {
        FUZZ_CHECK(a[p].glyphs.size() == b[p].glyphs.size());
        for (size_t g = 0; g < a[p].glyphs.size(); g++) {
            const pdf_glyph &x = a[p].glyphs[g], &y = b[p].glyphs[g];
            FUZZ_CHECK(x.x == y.x && x.y == y.y && x.points == y.points && x.byte == y.byte);
        }
    }
}

static void check_sane(const std::vector<pdf_page> &pages, size_t bytes)
{
    size_t glyphs = 0;
    for (const pdf_page &page : pages) {
        for (const pdf_glyph &g : page.glyphs) {
            FUZZ_CHECK(std::isfinite(g.x) && std::isfinite(g.y));
            FUZZ_CHECK(std::isfinite(g.points) && g.points > 0);
        }
        glyphs += page.glyphs.size();
    }
    FUZZ_CHECK(glyphs <= bytes);
}

// The first byte seeds the sizes of the pieces (1 to 16 bytes); the rest is the stream.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz_begin(data, size);
    const uint8_t *stream = data + 1;
    size_t length = size - 1;
    const pdf_paper paper = data[0] & 0x80 ? pdf_a4() : pdf_letter();

    pdf_result whole =
        pdf_interpret(std::string(reinterpret_cast<const char *>(stream), length), paper);
    check_sane(whole.pages, length);

    pdf_reader r;
    pdf_reader_init(r, paper);
    uint32_t state = data[0] * 2654435761u + 1;
    std::vector<pdf_page> pages;
    std::vector<std::string> warnings;
    bool fed = true;
    for (size_t at = 0; at < length;) {
        state = state * 1103515245u + 12345u;
        size_t piece = std::min<size_t>(1 + (state >> 16) % 16, length - at);
        fed = pdf_feed(r, stream + at, piece);
        FUZZ_CHECK(fed == r.error.empty());
        FUZZ_CHECK(r.finished_pages <= r.printer.done.size());
        if (state & 0x100)
            pdf_hand_over(r, pages, warnings);
        at += piece;
    }
    bool finished = pdf_finish(r);
    FUZZ_CHECK(finished == r.error.empty());
    FUZZ_CHECK(r.error == whole.error);
    pdf_hand_over(r, pages, warnings);
    FUZZ_CHECK(r.printer.done.empty() && r.printer.warnings.empty());
    check_same(pages, whole.pages);
    FUZZ_CHECK(warnings == whole.warnings);
    FUZZ_CHECK(pdf_unfinished(r) == whole.unfinished && whole.unfinished <= length);
    return 0;
}
