// cli.h — what the four programs answer alike on their command line: -h and --help,
// --version, and a refused command line: "PROGRAM: what is wrong", then the usage, on the
// standard error with status 2.
#pragma once

#include <cstddef>
#include <cstdio>

struct cli_program {
    const char *name;       // as the messages begin: "veldran-pdf"
    const char *synopsis;   // the "Usage: ..." line or lines, each with its new line
    const char *details[4]; // the rest of --help in parts, such as the printer options
                            // that two programs share; nullptr after the last
};

enum { CLI_REFUSED = 2 }; // the status of a refused command line

// -h or --help: the synopsis and the details on out, the standard output. Returns 0, or 1
// when they could not be written.
int cli_help(FILE *out, const struct cli_program *program);
// --version: "PROGRAM VERSION" on out. Returns as cli_help.
int cli_version(FILE *out, const struct cli_program *program);
// True for "-h" and "--help".
bool cli_is_help(const char *arg);

// "PROGRAM: PROBLEM" and the synopsis on err, the standard error. Returns CLI_REFUSED.
int cli_refuse(FILE *err, const struct cli_program *program, const char *problem);

// The problems, said alike by every program, into problem (of size bytes):
// "unknown option '--x'", the word as it was typed
void cli_unknown_option(char *problem, size_t size, const char *arg);
// "option '--x' needs a value"
void cli_needs_value(char *problem, size_t size, const char *option);
// "'--x' takes WHAT, not 'VALUE'"
void cli_bad_value(char *problem, size_t size, const char *option, const char *what,
                   const char *value);
// "unexpected argument 'X'", for a word where the program takes none
void cli_unexpected(char *problem, size_t size, const char *arg);
// Either of the two above, as arg looks: an option ("-x", "--x") or a plain word
void cli_not_taken(char *problem, size_t size, const char *arg);

enum cli_match {
    CLI_OTHER,    // argv[*i] is not the option asked for
    CLI_VALUE,    // it is, with its value
    CLI_NO_VALUE, // it is, and no value follows (said in problem)
};
// The option NAME at argv[*i] as "--name value" or "--name=value": its value in *value and
// *i on the last word it took. An empty value counts as none.
enum cli_match cli_option_value(int argc, char **argv, int *i, const char *name, const char **value,
                                char *problem, size_t size);
