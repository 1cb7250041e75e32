// console_keys.h — the key decoder: bytes from the terminal in, DOS key codes out. It does
// no input of its own, so that tests can feed it any bytes in any pieces.
#pragma once

#include <cstddef>

// Besides the key codes of console_internal.h (0-255, KEY_EXTENDED + scan code):
enum {
    KEY_INCOMPLETE = -2, // the bytes may begin a longer key: wait (at most the ESC wait) for more
    KEY_NONE = -3,       // the bytes make no key: an unknown sequence, a character without a code
};

// How long a lone ESC waits for the rest of an escape sequence.
enum { ESC_WAIT_MS = 100 };

// Decodes the key at the start of bytes[0, length), length >= 1. Sets *used to the bytes it
// took, except for KEY_INCOMPLETE. timed_out: no further byte came within the ESC wait, so
// nothing is incomplete any more.
int key_decode(const unsigned char *bytes, size_t length, bool timed_out, size_t *used);
