// pdf_symbols.h — how the printer shows a byte: PC-8, its default symbol set.
#pragma once

#include <string>

// The character of a printable byte (32-126 ASCII, 128-255 PC-8) as UTF-8.
std::string pdf_utf8(unsigned char byte);
