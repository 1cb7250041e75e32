// fuzz_keys.cpp — the key decoder on any bytes. From a fresh decoder, once the ESC wait has
// run out, it takes at least one byte and no more than it was given, gives a DOS key or
// nothing and is left throwing nothing away; before the wait it gives the same, or waits
// taking no byte, or throws a long sequence away taking all. A key decided on a shorter read
// is decided the same on a longer one, and the keys of the whole input are the same however
// it is split into reads. ESC is the ESC key only alone; with a key after it, it is one key
// (a cursor or function key's Alt code, or a key without a character). All of it in UTF-8,
// in a set of one byte a character (Latin-1) and in one of up to four (GB18030).
#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "console_internal.h"
#include "console_keys.h"
#include "fuzz_check.h"

enum { READ_BUFFER = 128 }; // the key reader's buffer: the longest read the decoder is given

static const char *charset = "UTF-8"; // the terminal's, for every decoder of this input

static key_decoder fresh_decoder(void)
{
    key_decoder decoder;
    key_decoder_use_charset(&decoder, charset);
    return decoder;
}

// Plain keys 1-255 (0 is the prefix of an extended key) and extended keys, 0,0 among them.
static bool is_dos_key(int key)
{
    return (key >= 1 && key <= 255) || (key >= KEY_EXTENDED && key <= KEY_EXTENDED + 255);
}

struct decoded {
    int key;
    size_t used;
    bool discarding; // the decoder's state after the call
};

static bool operator==(const decoded &a, const decoded &b)
{
    return a.key == b.key && a.used == b.used && a.discarding == b.discarding;
}

static decoded decode(key_decoder &decoder, const uint8_t *bytes, size_t length, bool timed_out)
{
    size_t used = 0;
    int key = key_decode(&decoder, bytes, length, timed_out, &used);
    FUZZ_CHECK(used <= length);
    return {key, used, decoder.discarding};
}

static decoded decode_fresh(const uint8_t *bytes, size_t length, bool timed_out)
{
    key_decoder decoder = fresh_decoder();
    return decode(decoder, bytes, length, timed_out);
}

// Before the wait runs out: a decision, or a wait that takes nothing, or a long sequence
// thrown away as far as it has come.
static void check_waiting(const decoded &d, size_t length)
{
    if (d.key == KEY_INCOMPLETE)
        FUZZ_CHECK(d.discarding ? d.used == length : d.used == 0);
    else
        FUZZ_CHECK(!d.discarding && d.used >= 1);
}

static bool begins_sequence(const uint8_t *bytes, size_t length)
{
    return length >= 2 && bytes[0] == 27 && (bytes[1] == '[' || bytes[1] == 'O');
}

// Alt with a cursor or function key is one code per key, the same every time, and a
// different code for each key: the Alt codes met so far, by the key they are Alt with.
static std::map<int, int> alt_of, key_of_alt;

static void check_alt(const uint8_t *bytes, size_t length, const decoded &late)
{
    if (length < 2 || bytes[0] != 27 || begins_sequence(bytes, length))
        return;
    bool alone = bytes[1] == 27 && !begins_sequence(bytes + 1, length - 1);
    FUZZ_CHECK((late.key == 27) == alone); // ESC before an ESC alone is the ESC key, by itself
    if (alone) {
        FUZZ_CHECK(late.used == 1);
        return;
    }
    decoded inner = decode_fresh(bytes + 1, length - 1, true);
    FUZZ_CHECK(late.used == inner.used + 1); // ESC and the whole key after it
    if (bytes[1] != 27) {
        FUZZ_CHECK(late.key == KEY_UNKNOWN); // Alt with a character: no character
        return;
    }
    if (inner.key == KEY_NONE || inner.key == KEY_UNKNOWN) {
        FUZZ_CHECK(late.key == inner.key); // Alt with noise, or with a key unknown
        return;
    }
    if (late.key == KEY_UNKNOWN)
        return; // a key that has no Alt code
    FUZZ_CHECK(late.key >= KEY_EXTENDED && late.key != inner.key);
    int alt = alt_of.emplace(inner.key, late.key).first->second;
    int key = key_of_alt.emplace(late.key, inner.key).first->second;
    FUZZ_CHECK(alt == late.key && key == inner.key);
}

// The key at bytes from a fresh decoder, seen with every shorter part of what follows it.
static void check_key_at(const uint8_t *bytes, size_t length)
{
    decoded late = decode_fresh(bytes, length, true);
    FUZZ_CHECK(late.key != KEY_INCOMPLETE && !late.discarding);
    FUZZ_CHECK(late.used >= 1);
    FUZZ_CHECK(late.key == KEY_NONE || is_dos_key(late.key));

    decoded now = decode_fresh(bytes, length, false);
    check_waiting(now, length);
    if (now.key != KEY_INCOMPLETE)
        FUZZ_CHECK(now == late); // the wait only ends waiting
    else if (now.discarding)
        FUZZ_CHECK(late.key == KEY_NONE && late.used == length);
    // A sequence begun and left unfinished through its wait, the long one, is no key at all;
    // every other key waits only the ESC wait.
    key_decoder fresh = fresh_decoder();
    bool sequence = begins_sequence(bytes, length) ||
                    (length >= 3 && bytes[0] == 27 && begins_sequence(bytes + 1, length - 1));
    FUZZ_CHECK(key_wait_ms(&fresh, bytes, length) == (sequence ? SEQUENCE_WAIT_MS : ESC_WAIT_MS));
    if (now.key == KEY_INCOMPLETE && sequence)
        FUZZ_CHECK(late.key == KEY_NONE && late.used == length);

    // Whatever a shorter read decided, the longer read decides too, for the reads that fit
    // the key reader's buffer; a shorter read that begins throwing away sees noise in it.
    size_t longest = length < READ_BUFFER ? length : READ_BUFFER;
    for (size_t part = 1; part < longest; part++) {
        decoded early = decode_fresh(bytes, part, false);
        check_waiting(early, part);
        if (early.key != KEY_INCOMPLETE)
            FUZZ_CHECK(early == now);
        else if (early.discarding)
            FUZZ_CHECK(late.key == KEY_NONE && late.used >= part);
    }
    check_alt(bytes, length, late);
}

// The keys of bytes given to one decoder in reads of at most `read` bytes, as the key
// reader gives them: after each read every complete key, after the last what is left
// once the wait has run out.
static std::vector<int> keys_in_reads(const uint8_t *bytes, size_t size, size_t read)
{
    key_decoder decoder = fresh_decoder();
    std::vector<uint8_t> buffer;
    std::vector<int> keys;
    auto drain = [&](bool timed_out) {
        while (!buffer.empty() || decoder.discarding) {
            bool was_discarding = decoder.discarding;
            decoded d = decode(decoder, buffer.data(), buffer.size(), timed_out);
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(d.used));
            if (d.key == KEY_INCOMPLETE) {
                FUZZ_CHECK(!timed_out);
                return;
            }
            // Each decision takes a byte, or ends the throwing away.
            FUZZ_CHECK(d.used >= 1 || (was_discarding && !d.discarding));
            if (d.key != KEY_NONE)
                keys.push_back(d.key);
        }
    };
    for (size_t at = 0; at < size; at += read) {
        size_t got = size - at < read ? size - at : read;
        buffer.insert(buffer.end(), bytes + at, bytes + at + got);
        drain(false);
    }
    drain(true);
    FUZZ_CHECK(buffer.empty() && !decoder.discarding);
    return keys;
}

static void check_input(const uint8_t *data, size_t size)
{
    // Key after key, as a fresh decoder takes them once nothing more comes.
    for (size_t at = 0; at < size; at += decode_fresh(data + at, size - at, true).used)
        check_key_at(data + at, size - at);

    // Reads of every size up to a little past the longest key, and a few longer ones.
    std::vector<int> whole = keys_in_reads(data, size, size > 0 ? size : 1);
    static const size_t reads[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,  13,  14, 15,
                                   16, 17, 29, 30, 31, 32, 33, 34, 35, 47, 64, 100, 127, 128};
    for (size_t read : reads)
        if (read < size)
            FUZZ_CHECK(keys_in_reads(data, size, read) == whole);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_begin(data, size);
    for (const char *set : {"UTF-8", "ISO-8859-1", "GB18030"}) {
        charset = set;
        check_input(data, size);
    }
    return 0;
}
