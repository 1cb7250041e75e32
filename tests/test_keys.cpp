// test_keys.cpp — the key decoder: bytes from the terminal, in the pieces they arrive in, to
// the DOS key codes getch gives; a lone ESC against sequences split across reads, the
// xterm, VT220, rxvt and Linux console forms, modified keys, unknown sequences and UTF-8.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console_internal.h"
#include "console_keys.h"

namespace {

// Marks a pause longer than the ESC wait between two reads.
const std::string PAUSE = "<pause>";

// The same sum that headless_read_key makes from a 0 and the scan code after it, so ext(72) stands
// for the pair 0, 72 and not for the letter H, whose code is also 72.
int ext(int scan) { return KEY_EXTENDED + scan; }

// Feeds the reads to the decoder as the key reader does: after each read, every complete
// key; at a pause, and at the end, what is left with the wait run out.
std::vector<int> decode_reads(const std::vector<std::string> &reads)
{
    // Bytes not yet used up stay here from one read to the next, which is how "\x1b" and then "[A"
    // can still become one key.
    std::vector<unsigned char> buffer;
    std::vector<int> keys;
    // With timed_out false an unfinished tail may stay in the buffer for the next read; with true
    // the buffer has to end up empty.
    auto drain = [&](bool timed_out) {
        while (!buffer.empty()) {
            size_t used = 0;
            int key = key_decode(buffer.data(), buffer.size(), timed_out, &used);
            if (key == KEY_INCOMPLETE) {
                EXPECT_FALSE(timed_out) << "incomplete after the wait ran out";
                return;
            }
            // Any answer but KEY_INCOMPLETE must use up at least one byte, because the loop ends
            // only when the buffer is empty.
            EXPECT_GE(used, 1u);
            EXPECT_LE(used, buffer.size());
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(used));
            // KEY_NONE means bytes used up without giving a key, so a dropped character leaves no
            // trace in the result.
            if (key != KEY_NONE)
                keys.push_back(key);
        }
    };
    for (const auto &read : reads) {
        if (read == PAUSE) {
            drain(true);
            continue;
        }
        buffer.insert(buffer.end(), read.begin(), read.end());
        drain(false);
    }
    // Without this last drain a lone ESC at the end would stay in the buffer, still waiting for a
    // sequence, and 27 would be missing.
    drain(true);
    return keys;
}

// An empty keys list means that everything in reads must be swallowed.
struct key_case {
    const char *name;
    std::vector<std::string> reads;
    std::vector<int> keys;
};

void check_cases(const std::vector<key_case> &cases)
{
    // Each case starts with an empty buffer, and a mismatch is reported under its name without
    // stopping the cases after it.
    for (const auto &c : cases)
        EXPECT_EQ(decode_reads(c.reads), c.keys) << c.name;
}

TEST(KeyDecoder, PlainBytes)
{
    // clang-format off
    check_cases({
        {"letters and digits", {"aZ5 "}, {'a', 'Z', '5', ' '}},
        {"Enter as CR", {"\r"}, {13}},
        {"Enter as LF", {"\n"}, {13}},
        {"Backspace as DEL", {"\x7f"}, {8}},
        {"Backspace as Ctrl-H", {"\b"}, {8}},
        {"Ctrl-C is a key, not a signal", {"\x03"}, {3}},
        {"Tab and Ctrl-Z", {"\t\x1a"}, {9, 26}},
    });
    // clang-format on
}

// A premature decision shows up as extra keys: if ESC were given before "[A" arrived, the result
// would be 27, '[', 'A' instead of ext(72).
TEST(KeyDecoder, LoneEscapeAgainstSequences)
{
    // clang-format off
    check_cases({
        {"ESC alone", {"\x1b"}, {27}},
        {"ESC, a pause, then a letter", {"\x1b", PAUSE, "x"}, {27, 'x'}},
        {"ESC twice", {"\x1b\x1b"}, {27, 27}},
        {"ESC before a sequence", {"\x1b\x1b[A"}, {27, ext(72)}},
        {"sequence in one read", {"\x1b[A"}, {ext(72)}},
        {"split after ESC", {"\x1b", "[A"}, {ext(72)}},
        {"split byte by byte", {"\x1b", "[", "2", "4", "~"}, {ext(134)}},
        {"modified, split in the parameters", {"\x1b[1", ";5", "A"}, {ext(72)}},
        {"two keys in one read", {"\x1bOP\x1b[B"}, {ext(59), ext(80)}},
        {"a key then a letter", {"\x1b[3~q"}, {ext(83), 'q'}},
    });
    // clang-format on
}

// Neither side can be worked out by counting: the numbers before ~ skip 16 and 22, and the scan
// codes jump from 68 for F10 to 133 for F11. In the Linux console form the second [ must not end
// the sequence, or its letter would come out as a typed key.
TEST(KeyDecoder, CursorAndFunctionKeysInEveryTerminalsForm)
{
    // clang-format off
    check_cases({
        {"xterm arrows", {"\x1b[A\x1b[B\x1b[C\x1b[D"}, {ext(72), ext(80), ext(77), ext(75)}},
        {"application cursor arrows", {"\x1bOA\x1bOB\x1bOC\x1bOD"}, {ext(72), ext(80), ext(77), ext(75)}},
        {"xterm Home End", {"\x1b[H\x1b[F\x1bOH\x1bOF"}, {ext(71), ext(79), ext(71), ext(79)}},
        {"VT220 editing keys", {"\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~"},
         {ext(71), ext(82), ext(83), ext(79), ext(73), ext(81)}},
        {"rxvt Home End", {"\x1b[7~\x1b[8~"}, {ext(71), ext(79)}},
        {"xterm F1-F4", {"\x1bOP\x1bOQ\x1bOR\x1bOS"}, {ext(59), ext(60), ext(61), ext(62)}},
        {"VT220 F1-F4", {"\x1b[11~\x1b[12~\x1b[13~\x1b[14~"}, {ext(59), ext(60), ext(61), ext(62)}},
        {"F5-F12", {"\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~"},
         {ext(63), ext(64), ext(65), ext(66), ext(67), ext(68), ext(133), ext(134)}},
        {"Linux console F1-F5", {"\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E"},
         {ext(59), ext(60), ext(61), ext(62), ext(63)}},
    });
    // clang-format on
}

// The modifier is dropped, so "\x1b[1;5A" gives the same ext(72) as "\x1b[A". In the rxvt forms $,
// ^ or @ stands where ~ would, and has to end the sequence just as ~ does.
TEST(KeyDecoder, ModifiedFormsCountAsThePlainKey)
{
    // clang-format off
    check_cases({
        {"Ctrl-Up xterm", {"\x1b[1;5A"}, {ext(72)}},
        {"Shift-End xterm", {"\x1b[1;2F"}, {ext(79)}},
        {"Shift-F1 xterm", {"\x1b[1;2P"}, {ext(59)}},
        {"Shift-F1 old xterm", {"\x1bO2P"}, {ext(59)}},
        {"Ctrl-F5", {"\x1b[15;5~"}, {ext(63)}},
        {"Alt-Delete", {"\x1b[3;3~"}, {ext(83)}},
        {"rxvt Shift-Up, Ctrl-Left", {"\x1b[a\x1bOd"}, {ext(72), ext(75)}},
        {"rxvt Shift-Insert, Ctrl-PgUp, Ctrl-Shift-Del", {"\x1b[2$\x1b[5^\x1b[3@"},
         {ext(82), ext(73), ext(83)}},
    });
    // clang-format on
}

// The plain letter after most sequences shows where the swallowing stops: one byte too few would
// add a stray key, one too many would lose the letter.
TEST(KeyDecoder, UnknownSequencesAreSwallowedWhole)
{
    // clang-format off
    check_cases({
        {"F13", {"\x1b[25~x"}, {'x'}},
        {"unknown final", {"\x1b[99Zy"}, {'y'}},
        {"unknown SS3", {"\x1bOjz"}, {'z'}},
        {"Alt with a letter", {"\x1bxa"}, {'a'}},
        {"split unknown", {"\x1b[", "5", "7", "~", "k"}, {'k'}},
        {"cut short by the next ESC", {"\x1b[1\x1b[A"}, {ext(72)}},
        {"left unfinished before a pause", {"\x1b[1;", PAUSE, "A"}, {'A'}},
        {"long, in one read", {"\x1b[" + std::string(40, '1') + "~m"}, {'m'}},
        {"unfinished past any key's length", {"\x1b[" + std::string(40, '1'), PAUSE, "n"}, {'n'}},
    });
    // clang-format on
}

// Some literals are split because a hex escape takes every hex digit after it: "\xac" joined to
// "a" would read as one escape. The overlong pair c1 81 carries the bits of 65, and must still not
// give 'A'.
TEST(KeyDecoder, Utf8CharactersGiveTheirCodePage437Code)
{
    // clang-format off
    check_cases({
        {"e acute", {"\xc3\xa9"}, {130}},
        {"split across reads", {"\xc3", "\xa9"}, {130}},
        {"u umlaut, one half, box corner", {"\xc3\xbc\xc2\xbd\xe2\x95\x94"}, {129, 171, 201}},
        {"full block and pound", {"\xe2\x96\x88\xc2\xa3"}, {219, 156}},
        {"no code: euro sign dropped", {"\xe2\x82\xac" "a"}, {'a'}},
        {"no code: four-byte emoji dropped", {"\xf0\x9f\x98\x80" "b"}, {'b'}},
        {"stray continuation byte", {"\xa9" "c"}, {'c'}},
        {"not UTF-8 at all", {"\xff" "d"}, {'d'}},
        {"broken off by a letter", {"\xc3" "e"}, {'e'}},
        {"cut off by a pause", {"\xe2\x95", PAUSE, "f"}, {'f'}},
        {"overlong ASCII is no character", {"\xc1\x81"}, {}},
    });
    // clang-format on
}

// Calls key_decode directly, since decode_reads shows only the finished keys and not whether the
// decoder asked for more bytes. Of the three beginnings only the lone ESC is a key in itself once
// the wait is over.
TEST(KeyDecoder, WaitsOnlyWhileAKeyCanStillGrow)
{
    const unsigned char esc[] = {27};
    const unsigned char csi[] = {27, '[', '1', ';'};
    const unsigned char half[] = {0xc3};
    size_t used = 0;
    EXPECT_EQ(key_decode(esc, 1, false, &used), KEY_INCOMPLETE);
    EXPECT_EQ(key_decode(esc, 1, true, &used), 27);
    EXPECT_EQ(used, 1u);
    EXPECT_EQ(key_decode(csi, 4, false, &used), KEY_INCOMPLETE);
    EXPECT_EQ(key_decode(csi, 4, true, &used), KEY_NONE);
    // All four bytes go together, so none of '[', '1' or ';' comes out later as a typed key.
    EXPECT_EQ(used, 4u);
    EXPECT_EQ(key_decode(half, 1, false, &used), KEY_INCOMPLETE);
    EXPECT_EQ(key_decode(half, 1, true, &used), KEY_NONE);
}

} // namespace
