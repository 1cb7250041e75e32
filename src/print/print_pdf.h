// print_pdf.h — a job's PCL bytes as a PDF document, each page drawn by the PDF bridge's
// renderer with the placement that veldran-pdf gives it.
#pragma once

#include <cstddef>

// Fills *pdf (malloc'd; the caller frees it) and *length; false with the reason when the
// bytes are not PCL or the document cannot be made.
bool print_pdf(const char *pcl, size_t size, int paper, char **pdf, size_t *length, char *reason,
               size_t reason_size);
