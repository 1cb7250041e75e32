// test_cli.cpp — the command-line parser over a small table of its own: help and version
// wherever an option may stand and nowhere else, "--", each refusal with the usage, the
// options that may repeat, and the modes that options choose and go with.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli.h"

namespace {

// Runs cli_parse over a small option table and checks its status, its two output streams and the
// handlers it called. parse() builds the arguments and the cli_line for a case; the handlers log
// to the shared string taken, which has to be compared before the next parse() clears it. Modes
// are single bits, so a row can name a set of them: A | C is 5, which matches modes 1 and 4 but
// not 2.
enum { A = 1, B = 2, C = 4 };

static std::string taken; // "name=value;" for each option and word the handlers took

bool take(void *, const char *name, const char *value, char *problem, size_t size)
{
    // Refused before the log is touched, so a bad value leaves no trace in taken. The null test is
    // needed because a flag comes without a value; it is logged as "--flag=;", the same form an
    // empty value gets.
    if (value != nullptr && std::string(value) == "wrong")
        return cli_bad_value(problem, size, name, "anything else", value);
    taken += std::string(name) + "=" + (value != nullptr ? value : "") + ";";
    return true;
}

// k is the word's place among the words, from 0; with words_max at 1 the log can only show "0:".
bool take_word(void *, int k, const char *word, char *, size_t)
{
    taken += std::to_string(k) + ":" + word + ";";
    return true;
}

// The last two columns are mode masks: the modes an option goes with, then the mode it chooses.
// --b has B in both, while --only-b demands B without choosing it.
const struct cli_option rows[] = {
    {"--flag", CLI_FLAG, take, false, 0, 0},    {"--name", CLI_VALUE, take, false, 0, 0},
    {"--many", CLI_VALUE, take, true, 0, 0},    {"--note", CLI_MAY_BE_EMPTY, take, false, 0, 0},
    {"--b", CLI_FLAG, take, false, B, B},       {"--c", CLI_FLAG, take, false, C, C},
    {"--only-b", CLI_VALUE, take, false, B, 0}, {"--not-b", CLI_VALUE, take, false, A | C, 0},
};

// Help prints the usage and then the details; a refusal prints the usage alone.
const struct cli_program demo = {"demo", "Usage: demo [OPTION]... [WORD]\n", {"details\n"}};

struct outcome {
    int status;
    std::string out, err;
};

std::string contents(FILE *f)
{
    std::string text;
    // The parser has left the position at the end of what it wrote, so reading has to start over.
    rewind(f);
    // c is an int so that a byte of 0xFF is not mistaken for EOF.
    for (int c; (c = fgetc(f)) != EOF;)
        text += static_cast<char>(c);
    fclose(f);
    return text;
}

outcome parse(std::vector<std::string> args)
{
    static char program[] = "demo";
    std::vector<char *> argv = {program};
    // The pointers lead into args, this function's own copy, which outlives the cli_parse call.
    for (std::string &a : args)
        argv.push_back(a.data());
    struct cli_line line {};
    line.program = &demo;
    // Table 0 stays zeroed, so the options must be found past an empty table.
    line.tables[1] = cli_rows{rows, sizeof rows / sizeof rows[0], nullptr};
    line.words_max = 1;
    line.take_word = take_word;
    line.modes[0] = "A";
    line.modes[1] = "B";
    line.modes[2] = "C";
    // Applies when no option chooses a mode: --only-b alone is refused, since 2 & 1 is 0.
    line.default_mode = A;
    // An arbitrary status, different from those of help and refusal, so it can be recognised when
    // it comes back.
    line.unwritten = 7;
    taken.clear();
    FILE *out = tmpfile(), *err = tmpfile();
    int status = cli_parse(&line, static_cast<int>(argv.size()), argv.data(), out, err);
    return outcome{status, contents(out), contents(err)};
}

TEST(Cli, HelpAndVersionAreAnsweredWhereverAnOptionMayStand)
{
    const std::string help = "Usage: demo [OPTION]... [WORD]\ndetails\n";
    const std::string version = std::string("demo ") + VELDRAN_VERSION + "\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"-h"}, help},
        {{"WORD", "--help"}, help},
        {{"ONE", "TWO", "THREE", "--version"}, version},
        {{"--bogus", "--name", "wrong", "-h"}, help}, // before anything else is judged
        {{"--flag", "--version", "--help"}, version}, // the first one asked
        {{"--name=x", "--help"}, help},
    };
    for (const auto &c : cases) {
        outcome o = parse(c.args);
        EXPECT_EQ(o.status, 0) << c.args[0];
        EXPECT_EQ(o.out, c.out) << c.args[0];
        EXPECT_EQ(o.err, "");
        EXPECT_EQ(taken, "") << "nothing is taken before the help";
    }
    // Not as an option's value, nor after "--": there they are what they are.
    const struct {
        std::vector<std::string> args;
        std::string taken;
    } not_asked[] = {
        {{"--name", "--help"}, "--name=--help;"},
        {{"--note", "-h", "W"}, "--note=-h;0:W;"},
        {{"--", "--version"}, "0:--version;"},
        {{"--flag", "--", "-"}, "--flag=;0:-;"},
    };
    for (const auto &c : not_asked) {
        outcome o = parse(c.args);
        EXPECT_EQ(o.status, CLI_RUN) << o.err;
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(taken, c.taken);
    }
}

// The whole error text is compared, so just one problem may be reported. With --only-b, --not-b
// and --c the mode is 4: --not-b fits (5 & 4), --only-b does not (2 & 4) and is the one named.
TEST(Cli, EachRefusalNamesTheProblemThenTheUsageWithStatusTwo)
{
    const struct {
        std::vector<std::string> args;
        const char *problem;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--flag=1"}, "unknown option '--flag=1'"}, // a flag takes no value
        {{"--nam"}, "unknown option '--nam'"},
        {{"--name"}, "option '--name' needs a value"},
        {{"--name="}, "option '--name' needs a value"},
        {{"--note"}, "option '--note' needs a value"},
        {{"--name", "wrong"}, "'--name' takes anything else, not 'wrong'"},
        {{"ONE", "TWO"}, "unexpected argument 'TWO'"},
        {{"--", "ONE", "--flag"}, "unexpected argument '--flag'"},
        {{"--name", "a", "--name=b"}, "option '--name' given twice"},
        {{"--flag", "--flag"}, "option '--flag' given twice"},
        {{"--only-b", "x"}, "option '--only-b' goes with B"},
        {{"--not-b", "x", "--b"}, "option '--not-b' goes with A or C"},
        {{"--c", "--b"}, "option '--b' does not go with '--c'"},
        {{"--only-b", "x", "--not-b", "y", "--c"}, "option '--only-b' goes with B"},
    };
    for (const auto &c : cases) {
        outcome o = parse(c.args);
        EXPECT_EQ(o.status, CLI_REFUSED) << c.problem;
        EXPECT_EQ(o.err, std::string("demo: ") + c.problem + "\nUsage: demo [OPTION]... [WORD]\n");
        EXPECT_EQ(o.out, "");
    }
}

// The mode is judged for the line as a whole: --only-b is accepted although the --b that chooses
// its mode comes later.
TEST(Cli, WhatTheRowsAllowIsTaken)
{
    const struct {
        std::vector<std::string> args;
        std::string taken;
    } cases[] = {
        {{"--many", "a", "--many=b"}, "--many=a;--many=b;"},
        {{"--note="}, "--note=;"},
        {{"--name", "-"}, "--name=-;"},
        {{"-", "--flag"}, "0:-;--flag=;"},
        {{""}, "0:;"},
        {{"--only-b", "x", "--b"}, "--only-b=x;--b=;"},
        {{"--not-b", "x", "--c"}, "--not-b=x;--c=;"},
    };
    for (const auto &c : cases) {
        outcome o = parse(c.args);
        EXPECT_EQ(o.status, CLI_RUN) << o.err;
        EXPECT_EQ(taken, c.taken);
    }
}

TEST(Cli, HelpThatCannotBeWrittenEndsWithTheProgramsStatus)
{
    static char program[] = "demo", help[] = "--help";
    char *argv[] = {program, help};
    struct cli_line line {};
    line.program = &demo;
    line.unwritten = 7;
    // Opening /dev/full succeeds and writing to it fails. A text this short can wait in the stdio
    // buffer, so the failure may show only when the stream is flushed.
    FILE *full = fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(cli_parse(&line, 2, argv, full, stderr), 7);
    fclose(full);
}

} // namespace
