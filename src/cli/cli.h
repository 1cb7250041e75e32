// cli.h — the one command-line parser of the four programs. Each program gives tables of
// options (name, value or not, the handler that takes it, whether it may repeat, the modes
// it goes with) and what it takes besides (its words: files, for instance); cli_parse
// answers -h, --help and --version wherever an option may stand, takes "--" as the end of
// the options, and refuses a command line alike for all: "PROGRAM: what is wrong", then
// the usage, on the standard error with status 2.
#pragma once

#include <cstddef>
#include <cstdio>

struct cli_program {
    const char *name;       // as the messages begin: "veldran-pdf"
    const char *synopsis;   // the "Usage: ..." line or lines, each with its new line
    const char *details[4]; // the rest of --help in parts, such as the printer options
                            // that two programs share; nullptr after the last
};

enum {
    CLI_RUN = -1,       // cli_parse: the command line is right, the program runs
    CLI_REFUSED = 2,    // the status of a refused command line
    CLI_ROWS_MAX = 32,  // options in one table
    CLI_TABLES_MAX = 3, // tables of one command line
    CLI_MODES_MAX = 8,  // modes of one program
};

enum cli_value {
    CLI_FLAG,        // --take
    CLI_VALUE,       // --dpi N or --dpi=N; an empty value is none
    CLI_MAY_BE_EMPTY // as CLI_VALUE, and "" is a value too (a void's reason)
};

// Takes the option name (with value, nullptr for a flag) into into. False when the value is
// wrong, with problem (of size bytes) saying why, in the words of cli_bad_value.
typedef bool (*cli_take)(void *into, const char *name, const char *value, char *problem,
                         size_t size);

struct cli_option {
    const char *name; // "--since"
    enum cli_value value;
    cli_take take;
    bool repeats;     // may be given more than once; else a second is refused
    unsigned modes;   // the modes it goes with, one bit each; 0 for all
    unsigned chooses; // the mode it chooses (one bit); 0 for none
};

struct cli_rows {
    const struct cli_option *rows; // nullptr for no table
    size_t count;
    void *into; // handed to each row's take
};

struct cli_line {
    const struct cli_program *program;
    struct cli_rows tables[CLI_TABLES_MAX]; // the printer's rows are one table of two programs
    // The words that are not options (after "--", every word is one): at most words_max,
    // the k-th (from 0) given to take_word; a word beyond is an unexpected argument.
    int words_max;
    bool (*take_word)(void *into, int k, const char *word, char *problem, size_t size);
    void *words_into;
    // The modes' names by bit ("--void NUMBER"), for "option '--x' goes with ..."; the mode
    // of a command line is the one its options choose, else default_mode.
    const char *modes[CLI_MODES_MAX];
    unsigned default_mode;
    // What the whole line must be beyond its rows, given the mode; false with problem set.
    bool (*whole)(void *into, unsigned mode, char *problem, size_t size);
    void *whole_into;
    int unwritten; // the status when the help or the version cannot be written
};

// Reads the command line, first of all in each program's run, and so also sets what the four
// programs do on a signal alike: SIGXFSZ is ignored, so that a write past a file size limit
// fails (EFBIG) and what was being appended is taken back whole; the programs they start
// get its default action back (POSIX_SPAWN_SETSIGDEF). CLI_RUN when it is right (every option taken
// by its row); else the status to end with: 0 after -h, --help or --version (answered on out before
// anything else is judged), line->unwritten when they could not be written, CLI_REFUSED
// after the refusal on err.
int cli_parse(const struct cli_line *line, int argc, char **argv, FILE *out, FILE *err);

// -h or --help: the synopsis and the details on out, the standard output. Returns 0, or 1
// when they could not be written.
int cli_help(FILE *out, const struct cli_program *program);
// --version: "PROGRAM VERSION" on out. Returns as cli_help.
int cli_version(FILE *out, const struct cli_program *program);

// "PROGRAM: PROBLEM" and the synopsis on err, the standard error. Returns CLI_REFUSED.
int cli_refuse(FILE *err, const struct cli_program *program, const char *problem);

// The words of a wrong value, for the rows' handlers: "'--x' takes WHAT, not 'VALUE'".
// Returns false.
bool cli_bad_value(char *problem, size_t size, const char *option, const char *what,
                   const char *value);
