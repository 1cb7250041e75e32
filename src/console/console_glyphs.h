// console_glyphs.h — each code-page-437 code's glyph in the terminal's character set
// (console_glyphs.cpp).
#pragma once

// The terminal's character set, when it is not UTF-8: each code as one byte of it, or as
// a piece of its line-drawing set.
struct glyph_set {
    bool utf8 = true;
    char local[256][2] = {};
    bool from_line_set[256] = {};
    char locale_codeset[64] = {}; // the user's locale's set, as cp437_locale_codeset last read it
};

void cp437_use_charset(struct glyph_set *g, const char *codeset); // "UTF-8" until told otherwise
const char *
cp437_locale_codeset(struct glyph_set *g); // the user's locale's, as nl_langinfo names it
// The glyph in that character set (0 and 32 are blank); *line_set: a piece of the
// terminal's line-drawing set, to be written between ESC ( 0 and ESC ( B.
const char *cp437_glyph(const struct glyph_set *g, unsigned char code, bool *line_set);
