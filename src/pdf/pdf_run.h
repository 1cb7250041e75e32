// pdf_run.h — the run of veldran-pdf: the stream read as it comes, each finished page drawn
// into the PDF, its preview and its own command.
#pragma once

#include "pdf_options.h"

// The whole run; returns the exit status (0 when every page went everywhere it should).
int pdf_run(const pdf_options &o);
