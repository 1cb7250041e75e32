// pdf_font.h — the fixed-pitch face the bridge draws in.
#pragma once

#include <cairo.h>

// The family the pages are drawn in: the first Courier-metric face the machine has
// ("Nimbus Mono PS", "Liberation Mono"), else "DejaVu Sans Mono".
const char *pdf_font_family(void);

// Selects that fixed-pitch font, unhinted, so that every glyph sits exactly on its cell.
void pdf_use_font(cairo_t *cr);
