// convdoll.h — the amount of a check: its validation and its spelling in capital words.
#pragma once

#include <cstddef>

// Room for the longest amount in words with its NUL.
enum { DOLLAR_WORDS_SIZE = 80 };

// Null when the text is accepted and its words, framed by asterisks, are in spelled (size
// bytes, at least 1; cut to fit), else the message that says why it is not, spelled as it
// was.
const char *spell_dollars(const char *dollars, char *spelled, size_t size);
