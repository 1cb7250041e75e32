// fuzz_key_loop.cpp — the key reader over a pipe that holds the bytes and then ends: it
// gives the keys that the decoder finds in the bytes taken whole, in order, however its
// own buffer splits them between reads, and ends with the hang-up once the bytes are gone.
#include <cstdint>
#include <unistd.h>
#include <vector>

#include "console_internal.h"
#include "console_keys.h"
#include "console_tty.h"
#include "fuzz_check.h"

enum { LONGEST_INPUT = 16384 }; // well inside a pipe's buffer, so one write holds it all

// The keys of the whole stream; false when it ends inside a key.
static bool keys_of(const uint8_t *data, size_t size, std::vector<int> &keys)
{
    for (size_t at = 0; at < size;) {
        size_t used = 0;
        int key = key_decode(data + at, size - at, false, &used);
        if (key == KEY_INCOMPLETE)
            return false;
        if (key != KEY_NONE)
            keys.push_back(key);
        at += used;
    }
    return true;
}

// Reads keys from a pipe holding bytes, until the hang-up at its end.
static std::vector<int> read_keys(const uint8_t *bytes, size_t size)
{
    int fds[2];
    FUZZ_CHECK(pipe(fds) == 0);
    FUZZ_CHECK(write(fds[1], bytes, size) == static_cast<ssize_t>(size));
    close(fds[1]);
    con.tty.in = fds[0];
    con.tty.hangup = 0;
    std::vector<int> keys;
    for (;;) {
        int key = term_read_key();
        if (key == KEY_HANGUP)
            break;
        FUZZ_CHECK(key >= 0);
        keys.push_back(key);
        FUZZ_CHECK(keys.size() <= size); // every key takes a byte at least
    }
    close(fds[0]);
    con.tty.in = -1;
    con.tty.hangup = 0;
    return keys;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > LONGEST_INPUT)
        return 0;
    fuzz_begin(data, size);
    std::vector<int> expected;
    bool whole = keys_of(data, size, expected);
    FUZZ_CHECK(read_keys(data, size) == expected);
    if (!whole) {
        // The reader keeps the unfinished key for its next read: carriage returns end any
        // key, so that the next input starts from nothing.
        std::vector<uint8_t> returns(64, '\r');
        read_keys(returns.data(), returns.size());
    }
    return 0;
}
