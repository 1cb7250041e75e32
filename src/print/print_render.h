// print_render.h — the PDF renderer as the print service module reaches it: a module of its
// own, veldran-print-pdf.so beside veldran-print.so, loaded at the first page a destination
// takes as PDF, so that a PCL printer or a raw queue maps no cairo, fontconfig or X11.
#pragma once

#include <cstddef>

// What the renderer's module gives: print_pdf (print_pdf.h) and the release of its caches.
struct print_renderer {
    bool (*pdf)(const char *pcl, size_t size, int paper, char **pdf, size_t *length, char *reason,
                size_t reason_size);
    void (*release)(void);
};

// The one symbol that the renderer's module exports.
extern "C" __attribute__((visibility("default"))) const struct print_renderer *
veldran_print_renderer(void);

#define PRINT_RENDERER_FILE "veldran-print-pdf.so"

// print_pdf through the renderer's module, loaded on the first call; false with the reason
// when it cannot be loaded.
bool print_render_pdf(const char *pcl, size_t size, int paper, char **pdf, size_t *length,
                      char *reason, size_t reason_size);
// The renderer's caches let go, when it was loaded.
void print_render_release(void);
