// console_line_input.h — the line input that stands in for stdin (console_line_input.cpp):
// a client of the public calls of console.h alone, made into a stream by the first call.
#pragma once

#include <cstddef>
#include <cstdio>

enum { LONGEST_TYPED_LINE = 127 };

// The rest of the typed line that the stream has not handed over yet.
struct line_input {
    char ahead[LONGEST_TYPED_LINE + 1] = {}; // the line and its '\n'
    size_t ahead_start = 0, ahead_length = 0;
};

// The stream's functions (fopencookie); its cookie is a struct line_input.
extern const cookie_io_functions_t line_input_functions;
