// test_colours.cpp — the terminal's colour count as read from COLORTERM and the compiled
// terminfo entries: both entry formats, the places searched and their order, names that
// are not looked up, and the same answers as the terminfo tools give for common terminals,
// for the colours and for erasing in the background colour.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

#include "console_traits.h"
#include "test_support.h"

namespace {

// A compiled entry with the names "name|test", no flags and numbers up to max_colors.
std::string entry(bool extended, int colours)
{
    auto put16 = [](std::string &s, int v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    };
    std::string names = "name|test";
    names += '\0'; // 10 bytes: with one flag the numbers need a pad byte
    std::string s;
    put16(s, extended ? 01036 : 0432);
    put16(s, static_cast<int>(names.size()));
    put16(s, 1);  // flags
    put16(s, 14); // numbers: columns .. max_colors
    put16(s, 0);  // strings
    put16(s, 0);  // string table
    s += names;
    s += '\1'; // the one flag
    s += '\0'; // pad to an even byte
    for (int i = 0; i < 14; i++) {
        int v = i == 0 ? 80 : i == 13 ? colours : -1;
        put16(s, v);
        if (extended)
            put16(s, v < 0 ? 0xFFFF : v >> 16);
    }
    return s;
}

class Colours : public InFreshFolder {
  protected:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;

    void SetUp() override
    {
        InFreshFolder::SetUp();
        for (const char *name : {"TERM", "COLORTERM", "TERMINFO", "TERMINFO_DIRS", "HOME"}) {
            const char *value = getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const auto &[name, value] : saved)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        InFreshFolder::TearDown();
    }

    static void install(const std::string &folder, const std::string &sub, const std::string &term,
                        const std::string &bytes)
    {
        std::filesystem::create_directories(folder + "/" + sub);
        spill(folder + "/" + sub + "/" + term, bytes);
    }
};

TEST_F(Colours, EntriesOfBothFormatsInTheirPlaces)
{
    install("own", "e", "eight", entry(false, 8));
    install("own", "w", "wide", entry(true, 0x10000));  // needs the 32-bit numbers
    install("own", "6e", "nocolour", entry(false, -1)); // the hex layout
    install("own", "c", "cancelled", entry(false, -2));
    install("own", "b", "broken", entry(false, 8).substr(0, 30));
    install("own", "j", "junk", "not a terminfo entry at all");
    setenv("TERMINFO", (folder_ / "own").c_str(), 1);
    struct colour_case {
        const char *term;
        int colours;
    };
    const std::vector<colour_case> cases = {
        {"eight", 8}, {"wide", 0x10000}, {"nocolour", -1}, {"cancelled", -1},  {"broken", -1},
        {"junk", -1}, {"missing", -1},   {"", -1},         {"../e/eight", -1},
    };
    for (const auto &c : cases) {
        setenv("TERM", c.term, 1);
        EXPECT_EQ(tty_terminal_traits().colours, c.colours) << c.term;
    }
    unsetenv("TERM");
    EXPECT_EQ(tty_terminal_traits().colours, -1);
}

TEST_F(Colours, FirstPlaceWithTheEntryWinsAndColortermOverrides)
{
    install("home/.terminfo", "t", "term", entry(false, 16));
    install("first", "t", "term", entry(false, 8));
    install("second", "t", "term", entry(false, 256));
    install("second", "o", "other", entry(false, 88));
    setenv("TERM", "term", 1);
    setenv("TERMINFO_DIRS",
           ((folder_ / "first").string() + ":" + (folder_ / "second").string()).c_str(), 1);
    EXPECT_EQ(tty_terminal_traits().colours, 8);
    setenv("HOME", (folder_ / "home").c_str(), 1);
    EXPECT_EQ(tty_terminal_traits().colours, 16); // ~/.terminfo before TERMINFO_DIRS
    setenv("TERM", "other", 1);
    EXPECT_EQ(tty_terminal_traits().colours, 88);
    for (const char *full : {"truecolor", "24bit"}) {
        setenv("COLORTERM", full, 1);
        EXPECT_EQ(tty_terminal_traits().colours, 1 << 24) << full;
    }
    setenv("COLORTERM", "yes", 1);
    EXPECT_EQ(tty_terminal_traits().colours, 88);
}

// The system's own database read as the terminfo tools read it.
TEST_F(Colours, SameAsTheTerminfoToolsForCommonTerminals)
{
    if (system("command -v tput >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no tput";
    for (const char *term : {"xterm", "xterm-256color", "linux", "vt100", "screen", "tmux-256color",
                             "rxvt-unicode-256color", "dumb"}) {
        std::string command = std::string("TERM=") + term + " tput colors 2>/dev/null";
        int tool = -1;
        if (FILE *p = popen(command.c_str(), "r")) {
            if (fscanf(p, "%d", &tool) != 1)
                tool = -1;
            pclose(p);
        }
        setenv("TERM", term, 1);
        EXPECT_EQ(tty_terminal_traits().colours, tool > 0 ? tool : -1) << term;
        std::string erases = std::string("TERM=") + term + " tput bce 2>/dev/null";
        EXPECT_EQ(tty_terminal_traits().erases_in_colour, system(erases.c_str()) == 0)
            << term << ": bce";
    }
}

} // namespace
