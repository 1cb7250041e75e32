// log_options_parse.h — what the readers of the register's options share: the message in
// the programs' common style, a date option's value, and the options of its modes.
#pragma once

#include <cstddef>

#include "log_options.h"

// "option '--x' WHAT" in problem; returns false.
bool fault(char *problem, size_t size, const char *option, const char *what);

// YYYY-MM-DD, or today (the local day).
bool option_date_read(const char *text, struct log_day *day);

enum option_read {
    OPTION_NONE,  // argv[*i] is none of the options asked about
    OPTION_TAKEN, // it is one, and right
    OPTION_WRONG, // it is one, and wrong: problem says why
};

// The options of the statements, voids and Positive Pay at argv[*i]; *i moves past the
// value it takes.
enum option_read mode_option(int argc, char **argv, int *i, struct log_options *o, char *problem,
                             size_t size);

// The options that do not go together; false, with problem saying why, when they do not.
bool mode_combination(const struct log_options *o, char *problem, size_t size);
