// log_options_parse.h — what the readers of the register's options share: an option's
// value, the message in the programs' common style, and the options of its modes.
#pragma once

#include <cstddef>

#include "log_options.h"

// The value of "--name value" or "--name=value"; nullptr when there is none.
const char *value_of(const char *arg, const char *name, int argc, char **argv, int *i);

bool is_option_with_value(const char *arg, const char *name);

// "option '--x' WHAT" in problem; returns log_option_fault.
const char *fault(char *problem, size_t size, const char *option, const char *what);

// YYYY-MM-DD, or today (the local day).
bool option_date_read(const char *text, struct log_day *day);

// The options of the statements, voids and Positive Pay: nullptr when arg was one of them
// and is right, log_option_fault when it is wrong, log_option_unknown when it is none.
const char *mode_value(const char *arg, int argc, char **argv, int *i, struct log_options *o,
                       char *problem, size_t size);
extern const char log_option_unknown[];

// The options that do not go together; nullptr when they do.
const char *mode_combination(const struct log_options *o, char *problem, size_t size);
