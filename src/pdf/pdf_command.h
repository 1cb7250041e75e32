// pdf_command.h — the user's command, run on the PDF of each job.
#pragma once

#include <string>

// Runs the user's command line with path as its last argument, through `sh -c 'CMD "$1"'`,
// so that the path is never read as shell syntax. Returns "" when the command exited with 0.
std::string pdf_run_command(const std::string &command, const std::string &path,
                            bool stdin_is_input);
