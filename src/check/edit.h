// edit.h — the single-line editor of the check face and of the beginning balance.
#pragma once

#include <cstdint>

// Both write at most indices 0 to n of buffer; ESC ends the program with status 0.
int16_t read_line(char *buffer, int16_t n);
int16_t read_balance(char *buffer, int16_t n);

// Removes max characters from the 1-based position pos (pos 0: the first character).
int16_t delstring(char *string, int16_t pos, int16_t max);
