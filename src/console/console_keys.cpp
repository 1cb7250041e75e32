// console_keys.cpp — the key decoder: plain bytes, characters in UTF-8 or in the locale's
// own set, and the escape sequences of the cursor and function keys as xterm, VT220, rxvt
// and the Linux console send them. The sequences are a table; modifiers are taken off
// before the lookup, except rxvt's Alt, an ESC before the whole sequence, which gives the
// key's own Alt code.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <initializer_list>
#include <string>
#include <strings.h>

#include "console_keys.h"
#include "cp437.h"

enum : unsigned char { ESC = 27 };
enum { MAX_SEQUENCE = 32 }; // longer than any key: noise, thrown away

// DOS scan codes of the extended keys.
// clang-format off
enum {
    F1 = KEY_EXTENDED + 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,
    F11 = KEY_EXTENDED + 133, F12,
    HOME = KEY_EXTENDED + 71, UP, PGUP, LEFT = KEY_EXTENDED + 75, RIGHT = KEY_EXTENDED + 77,
    END = KEY_EXTENDED + 79, DOWN, PGDN, INS, DEL,
    SHIFT_TAB = KEY_EXTENDED + 15, CTRL_SPACE = KEY_EXTENDED + 3,
};
// clang-format on

struct key_sequence {
    const char *bytes;
    int key;
};

// Each key in its plain form (see plain_form for what modified forms become).
// clang-format off
static const key_sequence sequences[] = {
    // xterm and tmux; ESC O in application cursor mode
    {"\x1b[A", UP}, {"\x1b[B", DOWN}, {"\x1b[C", RIGHT}, {"\x1b[D", LEFT},
    {"\x1b[H", HOME}, {"\x1b[F", END},
    {"\x1bOA", UP}, {"\x1bOB", DOWN}, {"\x1bOC", RIGHT}, {"\x1bOD", LEFT},
    {"\x1bOH", HOME}, {"\x1bOF", END},
    {"\x1bOP", F1}, {"\x1bOQ", F2}, {"\x1bOR", F3}, {"\x1bOS", F4},
    {"\x1b[P", F1}, {"\x1b[Q", F2}, {"\x1b[R", F3}, {"\x1b[S", F4}, // F1-F4 with a modifier
    // VT220 editing keypad and function keys (xterm, rxvt, the Linux console)
    {"\x1b[1~", HOME}, {"\x1b[2~", INS}, {"\x1b[3~", DEL}, {"\x1b[4~", END},
    {"\x1b[5~", PGUP}, {"\x1b[6~", PGDN},
    {"\x1b[11~", F1}, {"\x1b[12~", F2}, {"\x1b[13~", F3}, {"\x1b[14~", F4},
    {"\x1b[15~", F5}, {"\x1b[17~", F6}, {"\x1b[18~", F7}, {"\x1b[19~", F8},
    {"\x1b[20~", F9}, {"\x1b[21~", F10}, {"\x1b[23~", F11}, {"\x1b[24~", F12},
    // rxvt: Home and End; Shift (ESC [ a) and Ctrl (ESC O a) with an arrow
    {"\x1b[7~", HOME}, {"\x1b[8~", END},
    {"\x1b[a", UP}, {"\x1b[b", DOWN}, {"\x1b[c", RIGHT}, {"\x1b[d", LEFT},
    {"\x1bOa", UP}, {"\x1bOb", DOWN}, {"\x1bOc", RIGHT}, {"\x1bOd", LEFT},
    // the Linux console's F1-F5
    {"\x1b[[A", F1}, {"\x1b[[B", F2}, {"\x1b[[C", F3}, {"\x1b[[D", F4}, {"\x1b[[E", F5},
    {"\x1b[Z", SHIFT_TAB},
};

// The same keys with Alt, as the PC keyboard gives them.
static const int alt_keys[][2] = {
    {HOME, KEY_EXTENDED + 151}, {UP, KEY_EXTENDED + 152}, {PGUP, KEY_EXTENDED + 153},
    {LEFT, KEY_EXTENDED + 155}, {RIGHT, KEY_EXTENDED + 157}, {END, KEY_EXTENDED + 159},
    {DOWN, KEY_EXTENDED + 160}, {PGDN, KEY_EXTENDED + 161}, {INS, KEY_EXTENDED + 162},
    {DEL, KEY_EXTENDED + 163},
    {F1, KEY_EXTENDED + 104}, {F2, KEY_EXTENDED + 105}, {F3, KEY_EXTENDED + 106},
    {F4, KEY_EXTENDED + 107}, {F5, KEY_EXTENDED + 108}, {F6, KEY_EXTENDED + 109},
    {F7, KEY_EXTENDED + 110}, {F8, KEY_EXTENDED + 111}, {F9, KEY_EXTENDED + 112},
    {F10, KEY_EXTENDED + 113}, {F11, KEY_EXTENDED + 139}, {F12, KEY_EXTENDED + 140},
};
// clang-format on

// A terminal's Enter key sends CR; LF is Ctrl+J.
static int plain_key(unsigned char byte)
{
    if (byte == 0)
        return CTRL_SPACE; // Ctrl+Space and Ctrl+@, as the PC keyboard gives them
    if (byte == '\r')
        return 13;
    if (byte == 127)
        return 8; // the Backspace key sends DEL or Ctrl-H; DOS calls both 8
    return byte;
}

// A typed character beyond ASCII: its code-page-437 code, or the key of a character that
// the code page lacks. A C1 control (U+0080-U+009F) is a key with no character.
static int character_key(unsigned long code_point)
{
    if (code_point < 0xA0)
        return KEY_UNKNOWN;
    int code = cp437_from_unicode(code_point);
    return code >= 0x80 ? code : KEY_LACKING;
}

// The bytes of the character that a first byte begins, and the range its second byte
// must be in, so that no overlong form, no surrogate and nothing past U+10FFFF is a
// character; 0 for a byte that begins none (a stray continuation byte, 0xC0, 0xFF).
struct utf8_lead {
    size_t need;
    int low, high;
};

static utf8_lead lead_of(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte >= 0xE0 && byte <= 0xEF)
        return {3, byte == 0xE0 ? 0xA0 : 0x80, byte == 0xED ? 0x9F : 0xBF};
    if (byte >= 0xF0 && byte <= 0xF4)
        return {4, byte == 0xF0 ? 0x90 : 0x80, byte == 0xF4 ? 0x8F : 0xBF};
    return {0, 0, 0};
}

// Bytes that are no UTF-8 (a Latin-1 terminal's 0xE9, a lone 0xC3 before a letter) are
// still a typed key: the key of a character that code page 437 lacks, one for each piece
// that could not be finished, and the byte that broke it off starts the next key.
static int utf8_key(const unsigned char *b, size_t n, bool timed_out, size_t *used)
{
    utf8_lead lead = lead_of(b[0]);
    *used = 1;
    if (lead.need == 0)
        return KEY_LACKING;
    unsigned long code_point = b[0] & (0x7Fu >> lead.need);
    for (size_t i = 1; i < lead.need; i++) {
        if (i >= n) {
            *used = timed_out ? n : 0;
            return timed_out ? KEY_LACKING : KEY_INCOMPLETE;
        }
        int low = i == 1 ? lead.low : 0x80, high = i == 1 ? lead.high : 0xBF;
        if (b[i] < low || b[i] > high) {
            *used = i;
            return KEY_LACKING;
        }
        code_point = code_point << 6 | (b[i] & 0x3Fu);
    }
    *used = lead.need;
    return character_key(code_point);
}

static bool decodes_as_utf8(const char *codeset)
{
    for (const char *name : {"", "UTF-8", "UTF8", "ANSI_X3.4-1968", "ASCII", "US-ASCII"})
        if (strcasecmp(codeset, name) == 0)
            return true;
    return false;
}

void key_decoder_use_charset(key_decoder *decoder, const char *codeset)
{
    const char *name = decodes_as_utf8(codeset) ? "" : codeset;
    snprintf(decoder->charset, sizeof decoder->charset, "%s", name);
}

// The converter from the terminal's set, opened at its first key and kept for the next.
static iconv_t converter_from(const char *charset)
{
    static iconv_t convert = reinterpret_cast<iconv_t>(-1);
    static char open_for[sizeof key_decoder::charset] = "";
    if (strcmp(open_for, charset) != 0) {
        if (convert != reinterpret_cast<iconv_t>(-1))
            iconv_close(convert);
        convert = iconv_open("UTF-32LE", charset);
        snprintf(open_for, sizeof open_for, "%s", charset);
    }
    return convert;
}

enum { LONGEST_CHARACTER = 4 }; // bytes of one character, in any set a locale uses

enum piece { WHOLE, PART, NONE }; // k bytes: a character, the start of one, or neither

static enum piece one_character(iconv_t convert, const unsigned char *b, size_t k,
                                unsigned long *code_point)
{
    char in[LONGEST_CHARACTER], out[8];
    memcpy(in, b, k);
    char *from = in, *to = out;
    size_t in_left = k, out_left = sizeof out;
    iconv(convert, nullptr, nullptr, nullptr, nullptr);
    size_t done = iconv(convert, &from, &in_left, &to, &out_left);
    if (sizeof out - out_left >= 4) {
        auto u = reinterpret_cast<const unsigned char *>(out);
        *code_point = u[0] | u[1] << 8 | u[2] << 16 | static_cast<unsigned long>(u[3]) << 24;
        return WHOLE;
    }
    return done == static_cast<size_t>(-1) && errno == EINVAL ? PART : NONE;
}

// A character in the locale's own set (Latin-1: é is the one byte 0xE9), of one byte or a
// few: the bytes are given one more at a time until they make one.
static int local_key(iconv_t convert, const unsigned char *b, size_t n, bool timed_out,
                     size_t *used)
{
    unsigned long code_point = 0;
    enum piece got = NONE;
    size_t k = 1;
    for (; k <= n && k <= LONGEST_CHARACTER; k++)
        if ((got = one_character(convert, b, k, &code_point)) != PART)
            break;
    if (got == WHOLE) {
        *used = k;
        return character_key(code_point);
    }
    if (got == PART && n < LONGEST_CHARACTER) { // all n bytes are the start of a character
        *used = timed_out ? n : 0;
        return timed_out ? KEY_LACKING : KEY_INCOMPLETE;
    }
    *used = 1; // a byte that starts no character, still a key typed: the next one may start one
    return KEY_LACKING;
}

// One key that starts with no ESC.
static int simple_key(const key_decoder *d, const unsigned char *b, size_t n, bool timed_out,
                      size_t *used)
{
    *used = 1;
    if (b[0] < 0x80)
        return plain_key(b[0]);
    iconv_t convert = d->charset[0] != '\0' ? converter_from(d->charset) : nullptr;
    if (convert == nullptr || convert == reinterpret_cast<iconv_t>(-1))
        return utf8_key(b, n, timed_out, used); // or a set that this system cannot convert
    return local_key(convert, b, n, timed_out, used);
}

static bool is_final(unsigned char byte) // '$': rxvt's Shift
{
    return (byte >= 0x40 && byte <= 0x7E) || byte == '$';
}

static bool is_inside(unsigned char byte) { return byte >= 0x20 && byte <= 0x7E; }

// Length of the sequence after ESC [ or ESC O: parameters and intermediates up to a final
// byte; 0 while it has not come yet.
static size_t sequence_length(const unsigned char *b, size_t n)
{
    if (b[1] == '[' && n > 2 && b[2] == '[') // the Linux console's ESC [ [ A
        return n > 3 ? 4 : 0;
    for (size_t i = 2; i < n; i++) {
        if (is_final(b[i]))
            return i + 1;
        if (!is_inside(b[i]))
            return i; // cut short by a byte that cannot be in it
    }
    return 0;
}

// ESC [ 1 ; 5 A -> ESC [ A;  ESC [ 15 ; 2 ~ and rxvt's ESC [ 15 ^ -> ESC [ 15 ~;
// ESC O 5 P -> ESC O P. The Linux console's ESC [ [ A has no modified forms.
static std::string plain_form(const unsigned char *b, size_t n)
{
    std::string whole(reinterpret_cast<const char *>(b), n);
    char final = whole.back();
    if (whole.compare(0, 3, "\x1b[[") == 0)
        return whole;
    if (b[1] == 'O' || (final >= 'A' && final <= 'Z') || (final >= 'a' && final <= 'z'))
        return whole.substr(0, 2) + final;
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        size_t digits = whole.find_first_not_of("0123456789", 2);
        return whole.substr(0, digits) + "~";
    }
    return whole;
}

static int lookup(const std::string &sequence)
{
    for (const auto &entry : sequences)
        if (sequence == entry.bytes)
            return entry.key;
    return KEY_UNKNOWN;
}

static int with_alt(int key)
{
    for (const auto &pair : alt_keys)
        if (pair[0] == key)
            return pair[1];
    return key < 0 ? key : KEY_UNKNOWN;
}

// ESC [ ... or ESC O ...; one that has no final byte within MAX_SEQUENCE bytes is noise,
// thrown away up to its end however it arrives.
static int sequence_key(key_decoder *d, const unsigned char *b, size_t n, bool timed_out,
                        size_t *used)
{
    size_t length = sequence_length(b, n);
    if (length == 0 && n < MAX_SEQUENCE) { // cut off by the wait: no key at all
        *used = timed_out ? n : 0;
        return timed_out ? KEY_NONE : KEY_INCOMPLETE;
    }
    if (length == 0) {
        *used = n;
        d->discarding = !timed_out;
        return timed_out ? KEY_NONE : KEY_INCOMPLETE;
    }
    // Cut short by a byte that cannot be in it, it has no final byte: noise once it fills
    // MAX_SEQUENCE bytes, as it is when those bytes come before the one that cuts it.
    size_t longest = is_final(b[length - 1]) ? MAX_SEQUENCE : MAX_SEQUENCE - 1;
    *used = length;
    return length > longest ? KEY_NONE : lookup(plain_form(b, length));
}

// The rest of a sequence too long for any key, up to its final byte.
static int discard_rest(key_decoder *d, const unsigned char *b, size_t n, bool timed_out,
                        size_t *used)
{
    for (size_t i = 0; i < n; i++)
        if (is_final(b[i]) || !is_inside(b[i])) {
            *used = is_final(b[i]) ? i + 1 : i; // a byte that cannot be in it starts a key
            d->discarding = false;
            return KEY_NONE;
        }
    *used = n;
    d->discarding = !timed_out;
    return timed_out ? KEY_NONE : KEY_INCOMPLETE;
}

// ESC ESC [ ...: rxvt's Alt with a cursor or function key. ESC ESC alone: ESC twice.
static int escape_escape(key_decoder *d, const unsigned char *b, size_t n, bool timed_out,
                         size_t *used)
{
    *used = 0;
    if (n == 2 && !timed_out)
        return KEY_INCOMPLETE;
    if (n == 2 || (b[2] != '[' && b[2] != 'O')) {
        *used = 1;
        return 27;
    }
    size_t inner = 0;
    int key = sequence_key(d, b + 1, n - 1, timed_out, &inner);
    *used = inner > 0 ? inner + 1 : 0;
    return key == KEY_INCOMPLETE ? key : with_alt(key);
}

static int escape_key(key_decoder *d, const unsigned char *b, size_t n, bool timed_out,
                      size_t *used)
{
    *used = 0;
    if (n == 1) { // if this is just an ESC, the wait runs out here
        *used = timed_out ? 1 : 0;
        return timed_out ? 27 : KEY_INCOMPLETE;
    }
    if (b[1] == ESC)
        return escape_escape(d, b, n, timed_out, used);
    if (b[1] == '[' || b[1] == 'O')
        return sequence_key(d, b, n, timed_out, used);
    // Alt with a key (xterm's metaSendsEscape): the key whole, no character, and never ESC.
    size_t inner = 0;
    int key = simple_key(d, b + 1, n - 1, timed_out, &inner);
    *used = key == KEY_INCOMPLETE ? 0 : inner + 1;
    return key == KEY_INCOMPLETE ? key : KEY_UNKNOWN;
}

static bool begins_sequence(const unsigned char *b, size_t n)
{
    return n >= 2 && b[0] == ESC && (b[1] == '[' || b[1] == 'O');
}

int key_wait_ms(const key_decoder *decoder, const unsigned char *bytes, size_t length)
{
    bool in_sequence = decoder->discarding || begins_sequence(bytes, length) ||
                       (length >= 3 && bytes[0] == ESC && begins_sequence(bytes + 1, length - 1));
    return in_sequence ? SEQUENCE_WAIT_MS : ESC_WAIT_MS;
}

int key_decode(key_decoder *decoder, const unsigned char *bytes, size_t length, bool timed_out,
               size_t *used)
{
    *used = 0;
    if (decoder->discarding)
        return discard_rest(decoder, bytes, length, timed_out, used);
    if (length == 0)
        return KEY_NONE;
    if (bytes[0] == ESC)
        return escape_key(decoder, bytes, length, timed_out, used);
    return simple_key(decoder, bytes, length, timed_out, used);
}
