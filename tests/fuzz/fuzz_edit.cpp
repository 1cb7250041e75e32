// fuzz_edit.cpp — the line editor and delstring with guard bytes around their buffers.
// The editor, fed any keys but ESC (which ends the program), writes nothing outside
// indices 0 to n and, once the entry ends, holds the characters typed and not rubbed out;
// delstring removes what it is asked to and never writes past the string it was given.
#include <cstdint>
#include <cstring>
#include <string>

#include "console.h"
#include "console_test.h"
#include "edit.h"
#include "fuzz_check.h"

enum : unsigned char { GUARD = 0xA5, UNTYPED = 0x5A };
enum { GUARD_BYTES = 32, ROOM = 160 };

static void check_guards(const unsigned char *area, size_t from, size_t to)
{
    for (size_t i = 0; i < from; i++)
        FUZZ_CHECK(area[i] == GUARD);
    for (size_t i = to; i < ROOM + 2 * GUARD_BYTES; i++)
        FUZZ_CHECK(area[i] == GUARD);
}

// What the entry holds when it ends, or false when the keys run out before it ends.
static bool entry_of(const std::string &keys, int n, std::string &text)
{
    std::string typed; // the stored characters, the Enter or the one past the limit included
    for (size_t k = 0; k < keys.size();) {
        unsigned char key = static_cast<unsigned char>(keys[k++]);
        if (key == 13 || key >= 32) {
            typed += static_cast<char>(key);
        } else if (key == 8) {
            if (!typed.empty())
                typed.pop_back();
        } else if (key == 0) {
            if (k++ >= keys.size())
                return false; // waiting for the second code
        }
        if (key == 13 || static_cast<int>(typed.size()) > n) {
            text = typed.substr(0, typed.size() - 1);
            return true;
        }
    }
    return false;
}

static void edit(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    int n = data[1] % 130 - 2; // -2 to 127: no room at all up to a long field
    std::string keys;
    for (size_t i = 2; i < size; i++)
        if (data[i] != 27)
            keys += static_cast<char>(data[i]);

    unsigned char area[ROOM + 2 * GUARD_BYTES];
    memset(area, GUARD, sizeof area);
    size_t room = n >= 0 ? static_cast<size_t>(n) + 1 : 0;
    memset(area + GUARD_BYTES, UNTYPED, room);
    char *buffer = reinterpret_cast<char *>(area + GUARD_BYTES);

    console_headless();
    whole_window();
    gotoxy(1, 1);
    console_type(keys);
    bool ended = true;
    try {
        if (data[0] & 2)
            read_balance(buffer, static_cast<int16_t>(n));
        else
            read_line(buffer, static_cast<int16_t>(n));
    } catch (const keys_exhausted &) {
        ended = false;
    }
    check_guards(area, GUARD_BYTES, GUARD_BYTES + room);

    std::string expected;
    FUZZ_CHECK(entry_of(keys, n, expected) == ended);
    if (ended && n >= 0) {
        FUZZ_CHECK(memcmp(buffer, expected.data(), expected.size()) == 0);
        FUZZ_CHECK(buffer[expected.size()] == '\0');
    }
}

// delstring's contract: from the 1-based pos, max characters go (pos 0: the first one).
static std::string removed(const std::string &s, int pos, int max, bool &exact)
{
    exact = true;
    if (pos == 0)
        return s.empty() ? s : s.substr(1);
    if (pos >= 1 && max >= 0 && static_cast<size_t>(pos - 1 + max) <= s.size())
        return s.substr(0, pos - 1) + s.substr(pos - 1 + max);
    exact = false; // out of range: left to the routine, but never longer than the string
    return s;
}

static void del(const uint8_t *data, size_t size)
{
    if (size < 5 || size - 5 > ROOM - 1)
        return;
    int pos = static_cast<int16_t>(data[1] | data[2] << 8);
    int max = static_cast<int16_t>(data[3] | data[4] << 8);
    std::string s(reinterpret_cast<const char *>(data) + 5, size - 5);
    s = s.c_str();

    unsigned char area[ROOM + 2 * GUARD_BYTES];
    memset(area, GUARD, sizeof area);
    memcpy(area + GUARD_BYTES, s.c_str(), s.size() + 1);
    char *string = reinterpret_cast<char *>(area + GUARD_BYTES);
    delstring(string, static_cast<int16_t>(pos), static_cast<int16_t>(max));

    const void *end = memchr(string, '\0', s.size() + 1);
    FUZZ_CHECK(end != nullptr);
    check_guards(area, GUARD_BYTES, GUARD_BYTES + s.size() + 1);
    std::string result(string);
    bool exact;
    std::string expected = removed(s, pos, max, exact);
    if (exact && expected.size() <= 80)
        FUZZ_CHECK(result == expected);
    else if (exact) // longer than the routine's 80 characters of scratch: cut, not changed
        FUZZ_CHECK(result.size() >= 80 && expected.compare(0, result.size(), result) == 0);
    else
        FUZZ_CHECK(result.size() <= s.size());
}

// The first byte chooses: bit 0 clear, the editor (bit 1: the balance's); set, delstring.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 512)
        return 0;
    fuzz_begin(data, size);
    if (data[0] & 1)
        del(data, size);
    else
        edit(data, size);
    return 0;
}
