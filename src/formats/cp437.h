// cp437.h — the code-page-437 character set as Unicode, for the terminal's glyphs and for
// anything that turns the program's files into Unicode text.
#pragma once

const char *cp437_utf8(unsigned char code);       // the glyph as UTF-8; 0 and 32 are blank
int cp437_from_unicode(unsigned long code_point); // -1 when the character has no code
