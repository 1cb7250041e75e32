// console_keys.h — the key decoder: bytes from the terminal in, DOS key codes out. It does
// no input of its own, so that tests can feed it any bytes in any pieces.
#pragma once

#include <cstddef>

#include "console.h"

// Keys: what getch reads. Plain keys 0-255, extended keys KEY_EXTENDED + scan code,
// KEY_HANGUP when the terminal is gone.
enum { KEY_EXTENDED = 0x100, KEY_HANGUP = -1 };

// Besides those, what the decoder may say:
enum {
    KEY_INCOMPLETE = -2, // the bytes may begin a longer key: wait (key_wait_ms) for more
    KEY_NONE = -3,       // the bytes make no key: noise longer than any key, thrown away
    // A key that the terminal sends without a DOS code (an unknown sequence, a control
    // character beyond ASCII, Alt with a letter): a key with no character, 0 and then 0.
    KEY_UNKNOWN = KEY_EXTENDED + 0,
    // A typed character that code page 437 lacks: 0 and then KEY_NOT_IN_CP437. Bytes that
    // make no character in the terminal's set (0xFF, a Latin-1 0xE9 in UTF-8) are this key
    // too: typed, so heard, and a field rings for them.
    KEY_LACKING = KEY_EXTENDED + int{KEY_NOT_IN_CP437},
};

// How long the reader waits for the rest of a key. A lone ESC waits 100 ms, and is then
// the ESC key; so does a character in pieces, which is then KEY_LACKING. Once ESC [ or ESC O has
// come, a sequence is on its way, and a slow link (ssh over a poor line) may pause anywhere in it:
// it waits up to a second for each further byte, and one still unfinished then is dropped with no
// key.
enum { ESC_WAIT_MS = 100, SEQUENCE_WAIT_MS = 1000 };

// What the decoder remembers between calls: the rest of a sequence too long for any key is
// thrown away as it comes, however many reads it takes. And the character set the typed
// bytes come in: empty for UTF-8.
struct key_decoder {
    bool discarding = false;
    char charset[32] = {};
};

// The terminal's character set, as the locale names it. UTF-8, and plain ASCII (the C
// locale, most often a UTF-8 terminal with no locale set), decode as UTF-8.
void key_decoder_use_charset(key_decoder *decoder, const char *codeset);

// How long to wait for another byte when key_decode has said KEY_INCOMPLETE for these
// bytes: SEQUENCE_WAIT_MS inside a sequence (ESC [, ESC O, rxvt's ESC ESC [ or one being
// thrown away), else ESC_WAIT_MS.
int key_wait_ms(const key_decoder *decoder, const unsigned char *bytes, size_t length);

// Decodes the key at the start of bytes[0, length). Sets *used to the bytes it took: for
// KEY_INCOMPLETE none, unless it is throwing a long sequence away, which takes them all.
// timed_out: no further byte came within key_wait_ms, so nothing is incomplete any more;
// length may then be 0, which ends a sequence being thrown away. KEY_NONE may take no
// bytes when it only ends the throwing away: decode again.
int key_decode(key_decoder *decoder, const unsigned char *bytes, size_t length, bool timed_out,
               size_t *used);
