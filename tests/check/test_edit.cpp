// test_edit.cpp — the line editor driven by scripted keys against the screen model, its
// ESC exit in a child process, and delstring.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "edit.h"
#include "screen_probe.h"

namespace {

constexpr int FIELD_X = 10, FIELD_Y = 5;
constexpr int FIELD_CELLS = 12; // cells of the field's row that are compared
constexpr char GUARD = '#';
constexpr unsigned char TYPED = 0x74;  // red on light grey
constexpr unsigned char RUBBED = 0x70; // black on light grey
constexpr unsigned char PANEL = 0x4F;  // white on red

// A caller's buffer with a guard byte before it and guard bytes after any limit used here.
struct guarded_buffer {
    char bytes[1 + 100 + 16];
    guarded_buffer() { memset(bytes, GUARD, sizeof bytes); }
    char *buffer() { return bytes + 1; }
    // Nothing before index 0 or past index n was written.
    bool untouched_outside(int n) const
    {
        if (bytes[0] != GUARD)
            return false;
        for (size_t k = static_cast<size_t>(n + 2); k < sizeof bytes; k++)
            if (bytes[k] != GUARD)
                return false;
        return true;
    }
};

std::vector<std::string> beeps(int count)
{
    std::vector<std::string> events;
    for (int k = 0; k < count; k++)
        events.insert(events.end(), {"sound 523", "delay 50", "nosound"});
    return events;
}

std::string padded(std::string text) { return text.append(FIELD_CELLS - text.size(), ' '); }

struct key_case {
    const char *name;
    std::string keys;
    int16_t n;
    std::string stored;
    std::string shown; // the field's cells from its first one
    int cursor_x;      // where the entry leaves the cursor
    int beep_count;
    int next_key; // the first key left unread, -1 when the script is used up
};

// Test names say which case it is; the raw bytes gtest would print say nothing.
void PrintTo(const key_case &c, std::ostream *out) { *out << c.name; }

class EditKeys : public testing::TestWithParam<key_case> {
  protected:
    void SetUp() override
    {
        console_headless();
        gotoxy(FIELD_X, FIELD_Y);
    }
};

TEST_P(EditKeys, StoresShowsAndStops)
{
    const key_case &c = GetParam();
    guarded_buffer area;
    console_type(c.keys);

    EXPECT_EQ(read_line(area.buffer(), c.n), 0);

    EXPECT_EQ(std::string(area.buffer()), c.stored);
    EXPECT_TRUE(area.untouched_outside(c.n));
    EXPECT_EQ(console_row_text(FIELD_Y, FIELD_X, FIELD_X + FIELD_CELLS - 1), padded(c.shown));
    EXPECT_EQ(wherex(), c.cursor_x);
    EXPECT_EQ(wherey(), FIELD_Y);
    EXPECT_EQ(console_events(), beeps(c.beep_count));
    if (c.next_key < 0)
        EXPECT_THROW(getch(), keys_exhausted);
    else
        EXPECT_EQ(getch(), c.next_key);
}

const key_case key_cases[] = {
    {"EnterAlone", "\r", 8, "", "", 1, 0, -1},
    {"EightAndEnter", "ABCDEFGH\r", 8, "ABCDEFGH", "ABCDEFGH", 1, 0, -1},
    {"NinthEndsTheEntry", "ABCDEFGHIJ", 8, "ABCDEFGH", "ABCDEFGHI", FIELD_X + 9, 0, 'J'},
    {"LimitZero", "QR", 0, "", "Q", FIELD_X + 1, 0, 'R'},
    {"BackspaceThenRetype", "AB\bD\r", 8, "AD", "AD", 1, 0, -1},
    {"BackspaceAtTheLimit", "AB\bCDE", 2, "AC", "ACD", FIELD_X + 3, 0, 'E'},
    {"BackspacesOnEmpty", "\b\b\r", 8, "", "", 1, 2, -1},
    {"FourBackspacesAfterThree", "ABC\b\b\b\bX\r", 8, "X", "X__", 1, 1, -1},
    {"F1StoresNothing", std::string("\0;A\r", 4), 8, "A", "A", 1, 0, -1},
    {"ArrowsStoreNothing", std::string("\0H\0P\0K\0MZ\r", 10), 8, "Z", "Z", 1, 0, -1},
    {"CharacterTheCodePageLacksRings",
     std::string("A\0\xff\0\xff"
                 "B\r",
                 7),
     8, "AB", "AB", 1, 2, -1},
    {"SecondByteNeverActs", std::string("\0\r\0\bA\r", 6), 8, "A", "A", 1, 0, -1},
    {"ControlKeysIgnored", "A\t\nB\x01\x07\x1a\x1c\x1f\r", 8, "AB", "AB", 1, 0, -1},
    {"HighCodesAreCharacters", "\x7f\x80\xe9\xff\r", 8, "\x7f\x80\xe9\xff", "\x7f\x80\xe9\xff", 1,
     0, -1},
};

INSTANTIATE_TEST_SUITE_P(Scripts, EditKeys, testing::ValuesIn(key_cases),
                         [](const auto &c) { return std::string(c.param.name); });

// ---- colours ----

struct colour_case {
    const char *name;
    int16_t (*editor)(char *, int16_t);
    unsigned char typed, rubbed;
};

void PrintTo(const colour_case &c, std::ostream *out) { *out << c.name; }

class EditColours : public testing::TestWithParam<colour_case> {
  protected:
    void SetUp() override
    {
        console_headless();
        gotoxy(FIELD_X, FIELD_Y);
    }
};

TEST_P(EditColours, BackspaceLeavesUnderscoreUntilOverwritten)
{
    const colour_case &c = GetParam();
    guarded_buffer area;
    console_type("AB\b");
    EXPECT_THROW(c.editor(area.buffer(), 8), keys_exhausted);

    EXPECT_EQ(console_cell(FIELD_X, FIELD_Y).ch, 'A');
    EXPECT_EQ(console_cell(FIELD_X, FIELD_Y).attr, c.typed);
    EXPECT_EQ(console_cell(FIELD_X + 1, FIELD_Y).ch, '_');
    EXPECT_EQ(console_cell(FIELD_X + 1, FIELD_Y).attr, c.rubbed);
    EXPECT_EQ(wherex(), FIELD_X + 1);
}

TEST_P(EditColours, TypingColoursComeBackAfterBackspace)
{
    const colour_case &c = GetParam();
    guarded_buffer area;
    console_type("AB\bD\r");
    c.editor(area.buffer(), 8);

    EXPECT_STREQ(area.buffer(), "AD");
    EXPECT_EQ(console_cell(FIELD_X + 1, FIELD_Y).ch, 'D');
    EXPECT_EQ(console_cell(FIELD_X + 1, FIELD_Y).attr, c.typed);
    text_info info;
    gettextinfo(&info);
    EXPECT_EQ(info.attribute, c.typed); // the caller gets the typing colours back
}

const colour_case colour_cases[] = {
    {"ReadLine", read_line, TYPED, RUBBED},
    {"ReadBalance", read_balance, PANEL, PANEL},
};

INSTANTIATE_TEST_SUITE_P(Editors, EditColours, testing::ValuesIn(colour_cases),
                         [](const auto &c) { return std::string(c.param.name); });

// ---- window, cursor and odd limits ----

TEST(EditWindow, EchoStaysInTheCallersWindow)
{
    console_headless();
    window(5, 3, 60, 10);
    gotoxy(4, 2);
    _setcursortype(CURSOR_SOLID);
    guarded_buffer area;
    console_type("AB\r");
    read_line(area.buffer(), 8);

    EXPECT_EQ(console_row_text(4, 8, 9), "AB");
    EXPECT_EQ(wherex(), 1); // Enter went back to the window's left column
    EXPECT_EQ(wherey(), 2);
    text_info info;
    gettextinfo(&info);
    EXPECT_EQ(info.winleft, 5);
    EXPECT_EQ(info.wintop, 3);
    EXPECT_EQ(info.winright, 60);
    EXPECT_EQ(info.winbottom, 10);
    EXPECT_EQ(console_cursor_shape(), CURSOR_SOLID);
}

TEST(EditWindow, NegativeLimitWritesNothing)
{
    for (const char *keys : {"AB", "\tB", "\bB"}) { // the count ends at 1 or stays at 0
        SCOPED_TRACE(keys);
        console_headless();
        guarded_buffer area;
        console_type(keys);
        read_line(area.buffer(), -1);

        EXPECT_TRUE(area.untouched_outside(-1));
        EXPECT_EQ(getch(), 'B'); // one key ended it
    }
}

// ---- ESC ----

char open_file_path[512];

// What is wrong with the state the editor left the program in, or nullptr.
const char *fault_left_behind(void)
{
    if (!screen_blank(0x07))
        return "screen not cleared to light grey on black\n";
    text_info info;
    gettextinfo(&info);
    if (info.winleft != 1 || info.wintop != 1 || info.winright != SCREEN_WIDTH ||
        info.winbottom != SCREEN_HEIGHT || info.attribute != 0x07)
        return "window or colours not reset\n";
    if (console_cursor_shape() != CURSOR_NORMAL)
        return "cursor not normal\n";
    char written[16] = "";
    FILE *again = fopen(open_file_path, "r");
    if (!again)
        return "open file missing\n";
    if (!fgets(written, sizeof written, again))
        written[0] = '\0';
    fclose(again);
    if (strcmp(written, "unflushed") != 0)
        return "files not closed\n";
    return nullptr;
}

// Runs inside exit(), before the streams left open would be flushed: the file must already
// be on the disk, so the editor closed it itself.
void verify_left_screen(void)
{
    const char *fault = fault_left_behind();
    if (fault) {
        // stderr is closed by now; the death test reads the descriptor.
        [[maybe_unused]] ssize_t ignored = write(2, fault, strlen(fault));
        _exit(3);
    }
}

TEST(EditEscape, EndsTheRunOnAClearedGreyScreen)
{
    snprintf(open_file_path, sizeof open_file_path, "%sedit_escape_%d.txt",
             testing::TempDir().c_str(), static_cast<int>(getpid()));
    EXPECT_EXIT(
        {
            console_headless();
            window(10, 5, 40, 8);
            textcolor(14);
            textbackground(1);
            clrscr();
            _setcursortype(CURSOR_HIDDEN);
            gotoxy(3, 2);
            FILE *open_file = fopen(open_file_path, "w");
            fputs("unflushed", open_file);
            console_type("AB\033CD\r");
            atexit(verify_left_screen);
            char buffer[9];
            read_line(buffer, 8);
            _exit(4); // the editor came back
        },
        testing::ExitedWithCode(0), "");
    remove(open_file_path);
}

// ---- delstring ----

struct del_case {
    std::string text;
    int16_t pos, max;
    std::string result;
};

TEST(Delstring, RemovesTheRangeWithinTheString)
{
    const std::string hundred = std::string(50, 'a') + std::string(50, 'b');
    const del_case cases[] = {
        {"ABCDE", 2, 2, "ADE"},
        {"ABCDE", 5, 1, "ABCD"},
        {"ABCDE", 1, 0, "ABCDE"},
        {"ABCDE", 0, 0, "BCDE"},
        {"ABCDE", 0, 3, "BCDE"},
        {"ABCDE", 0, -7, "BCDE"},
        {"ABC", 3, 1, "AB"}, // what a backspace removes
        // Out of range: clipped to the string.
        {"ABCDE", 4, 10, "ABC"},
        {"ABCDE", 6, 1, "ABCDE"},
        {"ABCDE", 30000, 1, "ABCDE"},
        {"ABCDE", 3, -1, "ABCDE"},
        {"ABCDE", -2, 1, "ABCDE"},
        {"", 0, 1, ""},
        {"", 1, 1, ""},
        // Longer than 80 characters: the first 80 of the result are kept.
        {hundred, 1, 1, std::string(49, 'a') + std::string(31, 'b')},
        {hundred, 90, 5, hundred.substr(0, 80)},
    };
    for (const del_case &c : cases) {
        SCOPED_TRACE(c.text + " pos " + std::to_string(c.pos) + " max " + std::to_string(c.max));
        char string[128];
        memset(string, GUARD, sizeof string);
        memcpy(string, c.text.c_str(), c.text.size() + 1);

        EXPECT_EQ(delstring(string, c.pos, c.max), 0);

        EXPECT_EQ(std::string(string), c.result);
        for (size_t k = c.text.size() + 1; k < sizeof string; k++)
            ASSERT_EQ(string[k], GUARD) << "written past the string at " << k;
    }
}

} // namespace
