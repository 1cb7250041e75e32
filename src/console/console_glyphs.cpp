// console_glyphs.cpp — each code-page-437 code's glyph in the terminal's character set:
// UTF-8 as the table has it (cp437.h), or the locale's own set with the line-drawing set
// and plain substitutes.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <initializer_list>
#include <langinfo.h>
#include <strings.h>

#include "console_glyphs.h"
#include "cp437.h"

// What a terminal without a glyph shows instead. Box-drawing pieces (176-218) come from
// its line-drawing set, the VT100's, which has single lines only: each double or mixed
// piece becomes the single one of the same shape. Everything else: one plain character.
// clang-format off
static const char line_pieces[] =
    "aaaxuuukkuxkjjjk"  // 176-191  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "mvwtqnttmlvwtqnv"  // 192-207  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "vwwmmllnnjl";      // 208-218  ╨╤╥╙╘╒╓╫╪┘┌
static const char plain_low[] =
    " oo*****#o#*****"  //   0-15   ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS-|^v><L-^v"; //  16-31   ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
static const char plain_high[] =
    "CueaaaaceeeiiiAA"  // 128-143  ÇüéâäàåçêëèïîìÄÅ
    "EaAooouuyOUcLYPf"  // 144-159  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--?\?!<>" // 160-175  áíóúñÑªº¿⌐¬½¼¡«»
    "###|++++++|+++++"  // 176-191
    "++++-++++++++=++"  // 192-207
    "+++++++++++#####"  // 208-223  ...█▄▌▐▀
    "aBGpSsutFOOd8fen"  // 224-239  αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><()/~o..vn2# "; // 240-255  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
// clang-format on
static_assert(sizeof line_pieces == 219 - 176 + 1 && sizeof plain_low == 33 &&
              sizeof plain_high == 129);

static bool is_utf8(const char *codeset)
{
    return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0;
}

// The glyph as one byte of the character set, if it has one that no terminal takes as a
// control (C0, DEL, and C1, which xterm reads as controls in an eight-bit set).
static bool one_byte(iconv_t convert, const char *glyph, char *byte)
{
    if (convert == reinterpret_cast<iconv_t>(-1))
        return false;
    char in[8], out[8];
    snprintf(in, sizeof in, "%s", glyph);
    char *from = in, *to = out;
    size_t in_left = strlen(in), out_left = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    if (iconv(convert, &from, &in_left, &to, &out_left) == static_cast<size_t>(-1) || to - out != 1)
        return false;
    auto b = static_cast<unsigned char>(out[0]);
    *byte = out[0];
    return (b >= 0x20 && b < 0x7F) || b >= 0xA0;
}

static void choose_local_glyph(struct glyph_set *g, int code, iconv_t convert)
{
    char *glyph = g->local[code];
    glyph[1] = '\0';
    g->from_line_set[code] = false;
    if (code >= 32 && code < 127)
        glyph[0] = static_cast<char>(code);
    else if (code == 0)
        glyph[0] = ' ';
    else if (one_byte(convert, cp437_utf8(static_cast<unsigned char>(code)), &glyph[0]))
        return;
    else if (code >= 176 && code <= 218) {
        glyph[0] = line_pieces[code - 176];
        g->from_line_set[code] = true;
    } else {
        glyph[0] = code < 32 ? plain_low[code] : code == 127 ? '^' : plain_high[code - 128];
    }
}

void cp437_use_charset(struct glyph_set *g, const char *codeset)
{
    g->utf8 = is_utf8(codeset);
    if (g->utf8)
        return;
    iconv_t convert = iconv_open(codeset, "UTF-8");
    for (int code = 0; code < 256; code++)
        choose_local_glyph(g, code, convert);
    if (convert != reinterpret_cast<iconv_t>(-1))
        iconv_close(convert);
}

const char *cp437_glyph(const struct glyph_set *g, unsigned char code, bool *line_set)
{
    *line_set = !g->utf8 && g->from_line_set[code];
    return g->utf8 ? cp437_utf8(code) : g->local[code];
}

// The name of the user's locale for the character set, as the C library picks it.
static const char *ctype_locale_name(void)
{
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char *name = getenv(variable); name != nullptr && *name != '\0')
            return name;
    return nullptr;
}

// The set that the locale's name alone makes certain, so that no locale file is read at
// start: the C and POSIX locales are ASCII, and a name whose set is UTF-8 (C.UTF-8,
// en_US.utf8, de_DE.UTF-8@euro) is UTF-8. Null for the rest, and for a locale named by a
// path, which only its files can tell.
static const char *named_codeset(const char *name)
{
    if (name == nullptr || strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0)
        return "ANSI_X3.4-1968";
    const char *dot = strchr(name, '.');
    if (strchr(name, '/') != nullptr || dot == nullptr)
        return nullptr;
    size_t length = strcspn(dot + 1, "@");
    bool utf8 = (length == 5 && strncasecmp(dot + 1, "UTF-8", 5) == 0) ||
                (length == 4 && strncasecmp(dot + 1, "UTF8", 4) == 0);
    return utf8 ? "UTF-8" : nullptr;
}

// The user's locale is only asked, never made the program's own: the program's text
// stays in the C locale. A locale that is not installed still names its set.
const char *cp437_locale_codeset(struct glyph_set *g)
{
    char *codeset = g->locale_codeset;
    size_t size = sizeof g->locale_codeset;
    const char *name = ctype_locale_name();
    if (const char *known = named_codeset(name)) {
        snprintf(codeset, size, "%s", known);
        return codeset;
    }
    if (locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(0))) {
        snprintf(codeset, size, "%s", nl_langinfo_l(CODESET, user));
        freelocale(user);
        return codeset;
    }
    const char *dot = name != nullptr ? strchr(name, '.') : nullptr;
    if (dot == nullptr)
        return "ANSI_X3.4-1968";
    snprintf(codeset, size, "%.*s", static_cast<int>(strcspn(dot + 1, "@")), dot + 1);
    return codeset;
}
