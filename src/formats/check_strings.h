// check_strings.h — the check writer's bounded copies into its fixed-size fields.
#pragma once

#include <cstddef>

// Copies a text into a field of size bytes, cut to fit, always NUL-terminated.
void copy_field(char *field, size_t size, const char *text);
