// log_text.cpp — the bank's text made UTF-8, trimmed and compared; check numbers reduced
// to the key that a bank's and the log's forms of one number share.
#include "log_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// The length of the UTF-8 sequence at text (at most count bytes), 0 when it is none.
static size_t sequence_length(const unsigned char *text, size_t count)
{
    unsigned char c = text[0];
    // C0 and C1 could only begin overlong forms and F5 upward would pass U+10FFFF, so they count
    // as no lead byte, like a stray continuation byte (80 to BF).
    size_t n = c < 0x80                 ? 1
               : c >= 0xC2 && c <= 0xDF ? 2
               : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4
                                        : 0;
    if (n == 0 || n > count)
        return 0;
    for (size_t i = 1; i < n; i++)
        if ((text[i] & 0xC0) != 0x80)
            return 0;
    // The second byte alone shows the remaining bad forms: E0 80 and F0 80 begin overlong ones, ED
    // A0 a surrogate, F4 90 a code point above U+10FFFF.
    if ((c == 0xE0 && text[1] < 0xA0) || (c == 0xED && text[1] > 0x9F) ||
        (c == 0xF0 && text[1] < 0x90) || (c == 0xF4 && text[1] > 0x8F))
        return 0;
    return n;
}

bool utf8_valid(const char *text, size_t count)
{
    const unsigned char *at = reinterpret_cast<const unsigned char *>(text);
    for (size_t i = 0; i < count;) {
        size_t n = sequence_length(at + i, count - i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

// Appends one character of n bytes, or nothing when it would not fit with the NUL.
static bool put(char *to, size_t size, size_t *used, const char *bytes, size_t n)
{
    // Equality is refused too, as it would leave no byte for the NUL: with size 4 and 2 used, one
    // byte fits and a two-byte character does not.
    if (*used + n >= size)
        return false;
    memcpy(to + *used, bytes, n);
    *used += n;
    to[*used] = '\0';
    return true;
}

void text_utf8(char *to, size_t size, const char *from, size_t count)
{
    // One decision for the whole text: a single bad byte makes each byte from 80 up read as
    // Latin-1, even those that form good sequences.
    bool utf8 = utf8_valid(from, count);
    size_t used = 0;
    to[0] = '\0';
    for (size_t i = 0; i < count; i++) {
        unsigned char c = static_cast<unsigned char>(from[i]);
        char bytes[4] = {static_cast<char>(c)};
        size_t n = 1;
        if (c < ' ' || c == 0x7F) {
            bytes[0] = ' ';
        } else if (utf8 && c >= 0x80) {
            // Not 0 here, since utf8_valid walked the same sequences; a 0 would hold i in place
            // for ever.
            n = sequence_length(reinterpret_cast<const unsigned char *>(from) + i, count - i);
            memcpy(bytes, from + i, n);
            i += n - 1;
        } else if (c >= 0x80) { // Latin-1: the code point is the byte
            // E9 becomes C3 A9: its top two bits go into the first byte, its low six into the
            // second.
            bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        }
        if (!put(to, size, &used, bytes, n))
            break;
    }
    size_t first = 0;
    while (first < used && to[first] == ' ')
        first++;
    while (used > first && to[used - 1] == ' ')
        used--;
    memmove(to, to + first, used - first);
    to[used - first] = '\0';
}

void text_trimmed(char *to, size_t size, const char *from, size_t count)
{
    size_t length = strnlen(from, count), first = 0;
    while (first < length && isspace(static_cast<unsigned char>(from[first])))
        first++;
    while (length > first && isspace(static_cast<unsigned char>(from[length - 1])))
        length--;
    snprintf(to, size, "%.*s", static_cast<int>(length - first), from + first);
}

bool same_text(const char *a, const char *b)
{
    for (; *a != '\0' && *b != '\0'; a++, b++)
        if (tolower(static_cast<unsigned char>(*a)) != tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

void number_key(const char *number, char *key, size_t size)
{
    char trimmed[64];
    text_trimmed(trimmed, sizeof trimmed, number, strlen(number));
    const char *at = trimmed;
    // strspn and strlen are both 0 for an empty text, so emptiness is tested apart; otherwise its
    // key would be # rather than empty.
    bool figures = at[0] != '\0' && strspn(at, "0123456789") == strlen(at);
    if (figures) {
        // The last figure stays even when it is 0, so 000 gives #0 and 0000000103 gives #103.
        while (at[0] == '0' && at[1] != '\0')
            at++;
        snprintf(key, size, "#%s", at);
        return;
    }
    size_t n = 0;
    for (; at[n] != '\0' && n + 1 < size; n++)
        key[n] = static_cast<char>(toupper(static_cast<unsigned char>(at[n])));
    key[n] = '\0';
}
