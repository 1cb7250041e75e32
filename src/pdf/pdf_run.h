// pdf_run.h — the run of veldran-pdf: the stream read as it comes, each finished page drawn
// into the PDF, its preview and its own command.
#pragma once

#include <string>

#include "pdf_options.h"

// The whole run; returns the exit status (0 when every page went everywhere it should).
int pdf_run(const pdf_options &o);

// Runs the user's command line with path as its last argument, through `sh -c 'CMD "$1"'`,
// so that the path is never read as shell syntax. Returns "" when the command exited with 0.
std::string pdf_run_command(const std::string &command, const std::string &path,
                            bool stdin_is_input);
