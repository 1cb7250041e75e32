// pdf_interpret.h — the reader fed a whole stream at once, for the tests that look at the
// pages a few bytes make.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pdf_pcl.h"

struct pdf_result {
    std::vector<pdf_page> pages; // of the finished jobs
    std::vector<std::string> warnings;
    std::string error;
    size_t unfinished; // bytes of a last job without its end
};

inline pdf_result pdf_interpret(const std::string &bytes, const pdf_paper &paper)
{
    pdf_reader r;
    pdf_reader_init(r, paper);
    pdf_feed(r, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    pdf_finish(r);
    pdf_result result;
    result.pages = std::move(r.printer.done); // with an error: the jobs finished before it
    result.warnings = std::move(r.printer.warnings);
    result.error = r.error;
    result.unfinished = pdf_unfinished(r);
    return result;
}

// The text that starts at a row and column as the check jobs number them: the glyphs on
// that row's baseline from that column on, blanks left out, or "" when none starts within
// 0.01 in of it. Row r's baseline is 3/4 of a row below its top, under the 1/2 in top
// margin; column c starts c + 2 tenths right of the logical page's left edge.
inline std::string pdf_text_at(const pdf_page &page, const pdf_paper &paper, int row, int col)
{
    double y = 0.5 + (row + 0.75) / 12, x = paper.left + (col + 2) / 10.0;
    std::vector<const pdf_glyph *> line;
    for (const pdf_glyph &g : page.glyphs)
        if (std::fabs(g.y - y) < 0.01 && g.x > x - 0.01)
            line.push_back(&g);
    std::sort(line.begin(), line.end(), [](auto *a, auto *b) { return a->x < b->x; });
    if (line.empty() || std::fabs(line[0]->x - x) >= 0.01)
        return "";
    std::string text;
    for (const pdf_glyph *g : line)
        if (g->byte != ' ')
            text += static_cast<char>(g->byte);
    return text;
}
