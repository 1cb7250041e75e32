// test_keys.cpp — the key decoder: bytes from the terminal, in the pieces they arrive in, to
// the DOS key codes getch gives; a lone ESC against sequences split across reads, the
// xterm, VT220, rxvt and Linux console forms, modified keys, Alt, unknown sequences, noise
// longer than any key, UTF-8 and the locale's own set, a sequence split by a slow link;
// then the same bytes through the key reader on a pipe, at once and with pauses.
#include <chrono>
#include <clocale>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <langinfo.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "console_glyphs.h"
#include "console_keys.h"
#include "console_state.h"
#include "console_tty.h"

namespace {

// Mark pauses between two reads: one of 400 ms, longer than the ESC wait and shorter than
// the wait inside a sequence (a slow ssh link), and one of 2 s, longer than both.
const std::string PAUSE = "<pause 400 ms>", LONG_PAUSE = "<pause 2 s>";

int ext(int scan) { return KEY_EXTENDED + scan; }

// Feeds the reads to the decoder as the key reader does: after each read, every complete
// key; at a pause what is left, if its wait (key_wait_ms) is shorter than the pause, with
// the wait run out; and at the end what is left with the wait run out.
std::vector<int> decode_reads(const std::vector<std::string> &reads, const char *charset = "UTF-8")
{
    key_decoder decoder;
    key_decoder_use_charset(&decoder, charset);
    std::vector<unsigned char> buffer;
    std::vector<int> keys;
    auto drain = [&](bool timed_out) {
        while (!buffer.empty() || decoder.discarding) {
            size_t used = 0;
            bool was_discarding = decoder.discarding;
            int key = key_decode(&decoder, buffer.data(), buffer.size(), timed_out, &used);
            EXPECT_LE(used, buffer.size());
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<long>(used));
            if (key == KEY_INCOMPLETE) {
                EXPECT_FALSE(timed_out) << "incomplete after the wait ran out";
                return;
            }
            EXPECT_TRUE(used >= 1 || (was_discarding && !decoder.discarding)) << "no progress";
            if (used == 0 && !was_discarding)
                return;
            if (key != KEY_NONE)
                keys.push_back(key);
        }
    };
    for (const auto &read : reads) {
        if (read == PAUSE || read == LONG_PAUSE) {
            int pause_ms = read == PAUSE ? 400 : 2000;
            if (key_wait_ms(&decoder, buffer.data(), buffer.size()) < pause_ms)
                drain(true);
            continue;
        }
        buffer.insert(buffer.end(), read.begin(), read.end());
        drain(false);
    }
    drain(true);
    return keys;
}

struct key_case {
    const char *name;
    std::vector<std::string> reads;
    std::vector<int> keys;
};

void check_cases(const std::vector<key_case> &cases, const char *charset = "UTF-8")
{
    for (const auto &c : cases)
        EXPECT_EQ(decode_reads(c.reads, charset), c.keys) << c.name << " in " << charset;
}

const int LACKING = ext(KEY_NOT_IN_CP437);

TEST(KeyDecoder, PlainBytes)
{
    // clang-format off
    check_cases({
        {"letters and digits", {"aZ5 "}, {'a', 'Z', '5', ' '}},
        {"Enter as CR", {"\r"}, {13}},
        {"LF is Ctrl+J, not Enter", {"\n", "\r\n"}, {10, 13, 10}},
        {"NUL is Ctrl+Space and swallows nothing", {"AB", std::string(1, '\0'), "CD"},
         {'A', 'B', ext(3), 'C', 'D'}},
        {"Backspace as DEL", {"\x7f"}, {8}},
        {"Backspace as Ctrl-H", {"\b"}, {8}},
        {"Ctrl-C is a key, not a signal", {"\x03"}, {3}},
        {"Tab and Ctrl-Z", {"\t\x1a"}, {9, 26}},
    });
    // clang-format on
}

TEST(KeyDecoder, LoneEscapeAgainstSequences)
{
    // clang-format off
    check_cases({
        {"ESC alone", {"\x1b"}, {27}},
        {"ESC, a pause, then a letter", {"\x1b", PAUSE, "x"}, {27, 'x'}},
        {"ESC, a pause, then a sequence", {"\x1b", PAUSE, "[A"}, {27, '[', 'A'}},
        {"ESC twice", {"\x1b\x1b"}, {27, 27}},
        {"ESC twice, split", {"\x1b", "\x1b", PAUSE}, {27, 27}},
        {"sequence in one read", {"\x1b[A"}, {ext(72)}},
        {"split after ESC", {"\x1b", "[A"}, {ext(72)}},
        {"split byte by byte", {"\x1b", "[", "2", "4", "~"}, {ext(134)}},
        {"modified, split in the parameters", {"\x1b[1", ";5", "A"}, {ext(72)}},
        {"two keys in one read", {"\x1bOP\x1b[B"}, {ext(59), ext(80)}},
        {"a key then a letter", {"\x1b[3~q"}, {ext(83), 'q'}},
    });
    // clang-format on
}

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
        {"Shift+Tab", {"\x1b[Z"}, {ext(15)}},
    });
    // clang-format on
}

TEST(KeyDecoder, AltWithAKeyIsNeverEscape)
{
    // clang-format off
    check_cases({
        // rxvt-unicode: ESC, then the key's whole sequence
        {"rxvt Alt+Up", {"\x1b\x1b[A"}, {ext(152)}},
        {"rxvt Alt+Left, Alt+Right, Alt+Down", {"\x1b\x1b[D\x1b\x1b[C\x1b\x1b[B"},
         {ext(155), ext(157), ext(160)}},
        {"rxvt Alt+Home, Alt+End", {"\x1b\x1b[7~\x1b\x1b[8~"}, {ext(151), ext(159)}},
        {"rxvt Alt+F1, Alt+F12", {"\x1b\x1b[11~\x1b\x1b[24~"}, {ext(104), ext(140)}},
        {"rxvt Alt+Delete, Alt+PgDn", {"\x1b\x1b[3~\x1b\x1b[6~"}, {ext(163), ext(161)}},
        {"rxvt Alt+Up in application mode", {"\x1b\x1bOA"}, {ext(152)}},
        {"split after each ESC", {"\x1b", "\x1b", "[1", "1~"}, {ext(104)}},
        {"with an unknown sequence", {"\x1b\x1b[99~z"}, {ext(0), 'z'}},
        // xterm with metaSendsEscape: ESC, then the key
        {"Alt+letter, Alt+digit", {"\x1b" "a\x1b" "1"}, {ext(0), ext(0)}},
        {"Alt+e acute takes the whole character", {"\x1b\xc3\xa9" "x"}, {ext(0), 'x'}},
        {"Alt+Enter", {"\x1b\r"}, {ext(0)}},
    });
    // clang-format on
}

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

TEST(KeyDecoder, UnknownSequencesAreOneKeyWithoutACharacter)
{
    // clang-format off
    check_cases({
        {"F13", {"\x1b[25~x"}, {ext(0), 'x'}},
        {"unknown final", {"\x1b[99Jy"}, {ext(0), 'y'}},
        {"unknown SS3", {"\x1bOjz"}, {ext(0), 'z'}},
        {"split unknown", {"\x1b[", "5", "7", "~", "k"}, {ext(0), 'k'}},
        {"cut short by the next ESC", {"\x1b[1\x1b[A"}, {ext(0), ext(72)}},
        {"left unfinished through a long pause", {"\x1b[1;", LONG_PAUSE, "A"}, {'A'}},
    });
    // clang-format on
}

TEST(KeyDecoder, NoiseLongerThanAnyKeyIsThrownAwayWhole)
{
    const std::string ones(40, '1');
    // clang-format off
    check_cases({
        {"in one read", {"\x1b[" + ones + "~m"}, {'m'}},
        {"in two reads", {"\x1b[" + ones, "111~m"}, {'m'}},
        {"in many reads", {"\x1b[" + ones, "11", "1;2", "~", "m"}, {'m'}},
        {"unfinished through a long pause", {"\x1b[" + ones, LONG_PAUSE, "n"}, {'n'}},
        {"ended after a pause", {"\x1b[" + ones, PAUSE, "n"}, {}},
        {"cut short by the next key", {"\x1b[" + ones, "11\x1b[A"}, {ext(72)}},
        {"behind rxvt's Alt", {"\x1b\x1b[" + ones, "~q"}, {'q'}},
        {"31 bytes are still a key", {"\x1b[" + std::string(29, '1'), "~"}, {ext(0)}},
        {"32 bytes without an end are noise", {"\x1b[" + std::string(30, '1'), "~"}, {}},
        {"31 bytes cut short are still a key", {"\x1b[" + std::string(29, '1') + "\r"}, {ext(0), 13}},
        {"32 bytes cut short are noise, in one read", {"\x1b[" + std::string(30, '1') + "\r"}, {13}},
        {"32 bytes cut short are noise, in two", {"\x1b[" + std::string(30, '1'), "\r"}, {13}},
    });
    // clang-format on
}

TEST(KeyDecoder, Utf8CharactersGiveTheirCodePage437Code)
{
    // clang-format off
    check_cases({
        {"e acute", {"\xc3\xa9"}, {130}},
        {"split across reads", {"\xc3", "\xa9"}, {130}},
        {"u umlaut, one half, box corner", {"\xc3\xbc\xc2\xbd\xe2\x95\x94"}, {129, 171, 201}},
        {"full block and pound", {"\xe2\x96\x88\xc2\xa3"}, {219, 156}},
        {"no code: the euro sign", {"\xe2\x82\xac" "a"}, {LACKING, 'a'}},
        {"no code: a four-byte emoji", {"\xf0\x9f\x98\x80" "b"}, {LACKING, 'b'}},
        {"no code: O slash", {"\xc3\x98"}, {LACKING}},
        {"a C1 control is no character", {"\xc2\x9b" "c"}, {ext(0), 'c'}},
    });
    // clang-format on
}

std::string codeset_of(const char *locale);

// Bytes that make no UTF-8 character are typed all the same: each piece that cannot be
// finished is one key of a character the code page lacks, and the byte that broke it off is
// read as itself, whether it comes at once or after a pause.
TEST(KeyDecoder, BytesThatAreNoUtf8AreKeysAllTheSame)
{
    // clang-format off
    const std::vector<key_case> cases = {
        {"Latin-1 e acute, then a letter", {"A\xe9" "B"}, {'A', LACKING, 'B'}},
        {"Latin-1 e acute typed slowly", {"A", PAUSE, "\xe9", PAUSE, "B"}, {'A', LACKING, 'B'}},
        {"Latin-1 e acute, last", {"\xe9"}, {LACKING}},
        {"two Latin-1 e acutes, each its own key", {"\xe9\xe9" "x"}, {LACKING, LACKING, 'x'}},
        {"0xFF, then a letter", {"\xff" "d"}, {LACKING, 'd'}},
        {"0xFF takes no continuation byte", {"\xff\x80\x80"}, {LACKING, LACKING, LACKING}},
        {"a lone C3 broken off by a letter", {"\xc3" "e"}, {LACKING, 'e'}},
        {"a lone C3 broken off by a character", {"\xc3\xc3\xa9"}, {LACKING, 130}},
        {"unfinished E2 82, then a letter", {"\xe2\x82" "f"}, {LACKING, 'f'}},
        {"unfinished E2 82, cut off by a pause", {"\xe2\x82", PAUSE, "f"}, {LACKING, 'f'}},
        {"unfinished E2 82, last", {"\xe2\x82"}, {LACKING}},
        {"unfinished, then Enter", {"\xf0\x9f\x98\r"}, {LACKING, 13}},
        {"unfinished, then ESC", {"\xe2", "\x1b[A"}, {LACKING, ext(72)}},
        {"stray continuation byte", {"\xa9" "c"}, {LACKING, 'c'}},
        {"overlong ASCII: two bytes that begin nothing", {"\xc1\x81"}, {LACKING, LACKING}},
        {"overlong three bytes", {"\xe0\x80\xaf"}, {LACKING, LACKING, LACKING}},
        {"a surrogate", {"\xed\xa0\x80"}, {LACKING, LACKING, LACKING}},
        {"past U+10FFFF", {"\xf4\x90\x80\x80"}, {LACKING, LACKING, LACKING, LACKING}},
        {"the last of U+10FFFF's plane is a character", {"\xf4\x8f\xbf\xbf"}, {LACKING}},
    };
    // clang-format on
    check_cases(cases);
    check_cases(cases, codeset_of("C").c_str()); // the C locale reads its keys as UTF-8
}

// The locale's set as it names itself, whether or not the locale is installed here.
std::string codeset_of(const char *locale)
{
    std::string saved = getenv("LC_ALL") != nullptr ? getenv("LC_ALL") : "";
    setenv("LC_ALL", locale, 1);
    glyph_set glyphs;
    std::string codeset = cp437_locale_codeset(&glyphs);
    if (saved.empty())
        unsetenv("LC_ALL");
    else
        setenv("LC_ALL", saved.c_str(), 1);
    return codeset;
}

// The set is told from a locale's name where the name makes it certain, with no locale file
// read: it must be what the C library itself says of the locale. A name for a locale this
// machine may lack is still told by its name.
TEST(KeyDecoder, ALocalesNameTellsItsSetAsTheLibraryDoes)
{
    for (const char *name : {"C", "POSIX", "C.UTF-8", "C.utf8"}) {
        locale_t locale = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
        ASSERT_NE(locale, static_cast<locale_t>(0)) << name;
        std::string library = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
        EXPECT_EQ(codeset_of(name), library) << name;
    }
    EXPECT_EQ(codeset_of("de_DE.utf8@euro"), "UTF-8");
    EXPECT_EQ(codeset_of("xx_XX.ISO-8859-15@euro"), "ISO-8859-15");
}

TEST(KeyDecoder, CharactersInTheLocalesOwnSet)
{
    std::string latin1 = codeset_of("en_US.ISO-8859-1");
    ASSERT_EQ(latin1, "ISO-8859-1");
    // clang-format off
    check_cases({
        {"e acute, u umlaut", {"Caf\xe9 M\xfcller"}, {'C', 'a', 'f', 130, ' ', 'M', 129, 'l', 'l', 'e', 'r'}},
        {"one half, pound", {"\xbd\xa3"}, {171, 156}},
        {"no code: O slash", {"\xd8" "a"}, {LACKING, 'a'}},
        {"a C1 control is no character", {"\x9b" "b"}, {ext(0), 'b'}},
        {"Alt with e acute: a key whole", {"\x1b\xe9" "c"}, {ext(0), 'c'}},
        {"what UTF-8 would join stays two", {"\xc4\xb1"}, {142, 241}},
    }, latin1.c_str());
    // A set of several bytes a character, split across reads and cut off by a pause.
    check_cases({
        {"e acute", {"\xa8", "\xa6"}, {130}},
        {"no code: a Chinese character", {"\xd6\xd0" "d"}, {LACKING, 'd'}},
        {"cut off by a pause", {"\xa8", PAUSE, "e"}, {LACKING, 'e'}},
        {"a byte that begins no character", {"\xff" "e"}, {LACKING, 'e'}},
    }, "GB18030");
    // clang-format on
    // The C locale names plain ASCII: its terminal is most often a UTF-8 one.
    check_cases({{"e acute in UTF-8", {"\xc3\xa9"}, {130}}}, codeset_of("C").c_str());
}

// Over a slow link a sequence may pause anywhere after its ESC [ or ESC O, longer than the
// ESC wait: it is still the one key. Still unfinished after a second, it is no key at all,
// and what comes later is typed as it is. A lone ESC still ends the ESC wait as ESC.
TEST(KeyDecoder, SequencesSplitByASlowLink)
{
    // clang-format off
    check_cases({
        {"Ctrl-Up split after its modifier", {"\x1b[1;5", PAUSE, "A"}, {ext(72)}},
        {"split after ESC [", {"\x1b[", PAUSE, "B"}, {ext(80)}},
        {"Delete split twice", {"\x1b[", PAUSE, "3", PAUSE, "~q"}, {ext(83), 'q'}},
        {"F1 split after ESC O", {"\x1bO", PAUSE, "P"}, {ext(59)}},
        {"rxvt's Alt-Up split", {"\x1b\x1b[", PAUSE, "A"}, {ext(152)}},
        {"dropped after a second", {"\x1b[1;5", LONG_PAUSE, "A"}, {'A'}},
        {"dropped, then a key", {"\x1bO", LONG_PAUSE, "\x1b[A"}, {ext(72)}},
        {"ESC alone still waits only the ESC wait", {"\x1b", PAUSE, "A"}, {27, 'A'}},
    });
    // clang-format on
    key_decoder decoder;
    const unsigned char esc_csi[] = {27, '[', '1'}, esc_esc[] = {27, 27}, half[] = {0xc3};
    EXPECT_EQ(key_wait_ms(&decoder, esc_csi, 1), ESC_WAIT_MS);
    EXPECT_EQ(key_wait_ms(&decoder, esc_csi, 2), SEQUENCE_WAIT_MS);
    EXPECT_EQ(key_wait_ms(&decoder, esc_csi, 3), SEQUENCE_WAIT_MS);
    EXPECT_EQ(key_wait_ms(&decoder, esc_esc, 2), ESC_WAIT_MS);
    EXPECT_EQ(key_wait_ms(&decoder, half, 1), ESC_WAIT_MS);
}

TEST(KeyDecoder, WaitsOnlyWhileAKeyCanStillGrow)
{
    const unsigned char esc[] = {27};
    const unsigned char csi[] = {27, '[', '1', ';'};
    const unsigned char half[] = {0xc3};
    key_decoder decoder;
    size_t used = 0;
    EXPECT_EQ(key_decode(&decoder, esc, 1, false, &used), KEY_INCOMPLETE);
    EXPECT_EQ(used, 0u);
    EXPECT_EQ(key_decode(&decoder, esc, 1, true, &used), 27);
    EXPECT_EQ(used, 1u);
    EXPECT_EQ(key_decode(&decoder, csi, 4, false, &used), KEY_INCOMPLETE);
    EXPECT_EQ(key_decode(&decoder, csi, 4, true, &used), KEY_NONE) << "dropped: no key";
    EXPECT_EQ(used, 4u);
    EXPECT_EQ(key_decode(&decoder, half, 1, false, &used), KEY_INCOMPLETE);
    EXPECT_EQ(key_decode(&decoder, half, 1, true, &used), KEY_LACKING);
    EXPECT_EQ(used, 1u);
    const unsigned char no_lead[] = {0xff};
    EXPECT_EQ(key_decode(&decoder, no_lead, 1, false, &used), KEY_LACKING) << "nothing to wait for";
    EXPECT_EQ(used, 1u);
    EXPECT_FALSE(decoder.discarding);
}

// The key reader on a pipe written in parts, with a pause of pause_ms after each part but
// the last, until the end of input.
std::vector<int> read_keys_paced(const std::vector<std::string> &parts, int pause_ms)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::thread writer([&] {
        for (size_t k = 0; k < parts.size(); k++) {
            if (k > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
            EXPECT_EQ(write(fds[1], parts[k].data(), parts[k].size()),
                      static_cast<ssize_t>(parts[k].size()));
        }
        close(fds[1]);
    });
    int saved_in = con.tty.in, saved_wake = con.tty.wake_fd;
    con.tty.in = fds[0];
    con.tty.wake_fd = -1;
    std::vector<int> keys;
    for (int key; (key = term_read_key()) != KEY_HANGUP && keys.size() < 100;)
        keys.push_back(key);
    writer.join();
    con.tty.hangup = 0;
    con.tty.in = saved_in;
    con.tty.wake_fd = saved_wake;
    close(fds[0]);
    return keys;
}

// The key reader on a pipe: bytes written at once, read back as the reads come (the reader
// takes at most 128 bytes a read), until the end of input.
std::vector<int> read_keys(const std::string &bytes) { return read_keys_paced({bytes}, 0); }

// The reader waits as the decoder says: 400 ms inside a sequence is still the key, and
// after a lone ESC it is ESC and then a letter; after a character left unfinished it is
// the key of one the code page lacks, and then the letter.
TEST(KeyReader, WaitsLongerInsideASequence)
{
    EXPECT_EQ(read_keys_paced({"\x1b[1;5", "A"}, 400), std::vector<int>{ext(72)});
    EXPECT_EQ(read_keys_paced({"\x1b", "A"}, 400), (std::vector<int>{27, 'A'}));
    EXPECT_EQ(read_keys_paced({"A\xe9", "B"}, 400), (std::vector<int>{'A', LACKING, 'B'}));
}

TEST(KeyReader, DecodesWhatTheTerminalsSendAcrossReads)
{
    const std::string nul(1, '\0');
    // clang-format off
    const std::vector<std::pair<std::string, std::vector<int>>> cases = {
        {"AB" + nul + "CD", {'A', 'B', ext(3), 'C', 'D'}},
        {"\x1b[" + std::string(200, '1') + "~x", {'x'}}, // over two reads of the reader
        {"\x1b\x1b[A\x1b\x1b[11~y", {ext(152), ext(104), 'y'}},
        {"\x1b[Z\xe2\x82\xac\n\r\x1bq", {ext(15), ext(255), 10, 13, ext(0)}},
    };
    // clang-format on
    for (const auto &[bytes, keys] : cases)
        EXPECT_EQ(read_keys(bytes), keys) << testing::PrintToString(bytes);
}

} // namespace
