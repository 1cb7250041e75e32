// pdf_symbols.cpp — the printer's default symbol set, PC-8 (the characters of code page
// 437): what a byte of the print stream looks like on paper, as UTF-8 for the font.
#include "pdf_symbols.h"

#include "cp437.h"

// PC-8 is code page 437: the bytes above ASCII are its glyphs.
std::string pdf_utf8(unsigned char byte)
{
    if (byte < 128)
        return std::string(1, static_cast<char>(byte));
    return cp437_utf8(byte);
}
