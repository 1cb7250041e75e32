// log_text.h — text that comes from outside the log: a bank's names and fields made
// UTF-8 whatever the bank sent (UTF-8, or Latin-1 where it is not), and compared as a
// bank and a register compare them: blanks at the ends and case aside.
#pragma once

#include <cstddef>

// True when count bytes at text are UTF-8 (no overlong forms, no surrogates).
bool utf8_valid(const char *text, size_t count);

// The count bytes at from into to (size bytes, NUL-terminated): as they are when they are
// UTF-8, else read as Latin-1. Control characters become blanks and the blanks at either
// end go; the text is cut at a character's boundary, never overrun.
void text_utf8(char *to, size_t size, const char *from, size_t count);

// The text without the blanks at either end, into to (cut at size).
void text_trimmed(char *to, size_t size, const char *from, size_t count);

// Compares ASCII letters in any case.
bool same_text(const char *a, const char *b);

// A check number as a key: its value when it is all figures (leading zeros dropped), so
// that 0000000103 is 103, else the text in capitals. Empty stays empty.
void number_key(const char *number, char *key, size_t size);
