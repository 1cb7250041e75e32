// fuzz_key_loop.cpp — the key reader over a pipe that holds the bytes and then ends: it
// gives the keys that one decoder finds in the whole stream, in order, however its own
// buffer splits them between reads, and ends with the hang-up once the bytes are gone. What
// it was in the middle of at the hang-up it keeps for the next read, as the decoder would.
#include <cstdint>
#include <unistd.h>
#include <vector>

#include "console_internal.h"
#include "console_keys.h"
#include "console_tty.h"
#include "fuzz_check.h"

enum { LONGEST_INPUT = 16384 }; // well inside a pipe's buffer, so one write holds it all

// The keys of the whole stream from decoder, before the wait runs out; returns the bytes
// taken (fewer than size when the stream ends inside a key, which waits for more).
static size_t keys_of(key_decoder &decoder, const uint8_t *data, size_t size,
                      std::vector<int> &keys)
{
    size_t at = 0;
    while (at < size || decoder.discarding) {
        size_t used = 0;
        bool was_discarding = decoder.discarding;
        int key = key_decode(&decoder, data + at, size - at, false, &used);
        FUZZ_CHECK(used <= size - at);
        at += used;
        if (key == KEY_INCOMPLETE)
            break;
        FUZZ_CHECK(used >= 1 || (was_discarding && !decoder.discarding));
        if (key != KEY_NONE)
            keys.push_back(key);
    }
    return at;
}

// Reads keys from a pipe holding bytes, until the hang-up at its end; the reader holds
// at most `held` bytes in all, what it kept from before among them.
static std::vector<int> read_keys(const uint8_t *bytes, size_t size, size_t held)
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
        FUZZ_CHECK(keys.size() <= held); // every key takes a byte at least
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
    key_decoder decoder;
    std::vector<int> expected;
    size_t taken = keys_of(decoder, data, size, expected);
    FUZZ_CHECK(read_keys(data, size, size) == expected);
    if (taken < size || decoder.discarding) {
        // The reader kept the unfinished key, or the throwing away, for its next read: the
        // next input is read on from there, and carriage returns end any key, so that the
        // input after it starts from nothing.
        std::vector<uint8_t> next(data + taken, data + size);
        std::vector<uint8_t> returns(64, '\r');
        next.insert(next.end(), returns.begin(), returns.end());
        std::vector<int> after;
        FUZZ_CHECK(keys_of(decoder, next.data(), next.size(), after) == next.size());
        FUZZ_CHECK(!decoder.discarding);
        FUZZ_CHECK(read_keys(returns.data(), returns.size(), next.size()) == after);
    }
    return 0;
}
