// fuzz_keys.cpp — the key decoder on any bytes. It takes at least one byte and no more than
// it was given, gives a DOS key or nothing, never waits once the ESC wait has run out, and
// decides a key the same however much of what follows has arrived (a key split across two
// reads is the key it would be in one read). An ESC in front of a whole cursor or function key
// sequence is that key with Alt, never the ESC key.
#include <cstdint>

#include "console_internal.h"
#include "console_keys.h"
#include "fuzz_check.h"

// Plain keys 1-255 (0 is the prefix of an extended key) and extended keys.
static bool is_dos_key(int key)
{
    return (key >= 1 && key <= 255) || (key > KEY_EXTENDED && key <= KEY_EXTENDED + 255);
}

struct decoded {
    int key;
    size_t used;
};

static decoded decode(const uint8_t *bytes, size_t length, bool timed_out)
{
    size_t used = 0;
    int key = key_decode(bytes, length, timed_out, &used);
    return {key, used};
}

// The key at bytes, seen with every shorter part of what follows it.
static void check_key_at(const uint8_t *bytes, size_t length)
{
    decoded late = decode(bytes, length, true);
    FUZZ_CHECK(late.key != KEY_INCOMPLETE);
    FUZZ_CHECK(late.used >= 1 && late.used <= length);
    FUZZ_CHECK(late.key == KEY_NONE || is_dos_key(late.key));

    decoded now = decode(bytes, length, false);
    if (now.key != KEY_INCOMPLETE) {
        FUZZ_CHECK(now.used >= 1 && now.used <= length);
        FUZZ_CHECK(now.key == late.key && now.used == late.used); // the wait only ends waiting
    }
    // Whatever a shorter read decided, the whole read decides too, for the reads that fit
    // the decoder's 32 bytes (the key reader passes over a longer sequence whole).
    size_t longest = length < 32 ? length : 32;
    for (size_t part = 1; part < longest; part++) {
        decoded early = decode(bytes, part, false);
        if (early.key == KEY_INCOMPLETE)
            continue;
        FUZZ_CHECK(early.used >= 1 && early.used <= part);
        FUZZ_CHECK(early.key == now.key && early.used == now.used);
    }

    if (late.key == 27 && length > 2 && bytes[1] == 27 && (bytes[2] == '[' || bytes[2] == 'O')) {
        decoded rest = decode(bytes + 1, length - 1, true);
        FUZZ_CHECK(rest.key < KEY_EXTENDED); // ESC + a whole key sequence is Alt + that key
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_begin(data, size);
    // Key after key, as the key reader takes them once nothing more comes.
    for (size_t at = 0; at < size;) {
        check_key_at(data + at, size - at);
        at += decode(data + at, size - at, true).used;
    }
    return 0;
}
