// cli.cpp — the answers and the problems that every program's command line shares.
#include "cli.h"

#include <cstdio>
#include <cstring>

int cli_help(FILE *out, const struct cli_program *program)
{
    fputs(program->synopsis, out);
    // Null entries are skipped, not taken as the end, so a gap between two parts loses nothing.
    for (const char *part : program->details)
        if (part != nullptr)
            fputs(part, out);
    // Flushing here brings a failed write of buffered text into the status; ferror also catches
    // one that failed earlier.
    return fflush(out) == 0 && !ferror(out) ? 0 : 1;
}

int cli_version(FILE *out, const struct cli_program *program)
{
    fprintf(out, "%s %s\n", program->name, VELDRAN_VERSION);
    return fflush(out) == 0 && !ferror(out) ? 0 : 1;
}

bool cli_is_help(const char *arg) { return strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0; }

int cli_refuse(FILE *err, const struct cli_program *program, const char *problem)
{
    fprintf(err, "%s: %s\n%s", program->name, problem, program->synopsis);
    return CLI_REFUSED;
}

void cli_unknown_option(char *problem, size_t size, const char *arg)
{
    // An argument too long for problem is cut to fit, still null-terminated if size is not 0.
    snprintf(problem, size, "unknown option '%s'", arg);
}

void cli_needs_value(char *problem, size_t size, const char *option)
{
    snprintf(problem, size, "option '%s' needs a value", option);
}

void cli_bad_value(char *problem, size_t size, const char *option, const char *what,
                   const char *value)
{
    snprintf(problem, size, "'%s' takes %s, not '%s'", option, what, value);
}

void cli_unexpected(char *problem, size_t size, const char *arg)
{
    snprintf(problem, size, "unexpected argument '%s'", arg);
}

void cli_not_taken(char *problem, size_t size, const char *arg)
{
    // A lone "-" counts as an option here too.
    if (arg[0] == '-')
        cli_unknown_option(problem, size, arg);
    else
        cli_unexpected(problem, size, arg);
}

enum cli_match cli_option_value(int argc, char **argv, int *i, const char *name, const char **value,
                                char *problem, size_t size)
{
    const char *arg = argv[*i];
    size_t n = strlen(name);
    // The name must be followed by the end of the word or '=': "--port" matches "--port=9" but not
    // "--portrait".
    if (strncmp(arg, name, n) != 0 || (arg[n] != '\0' && arg[n] != '='))
        return CLI_OTHER;
    // The next word is taken even if it starts with '-', and *i moves onto it so that the caller
    // does not read it again.
    if (arg[n] == '=')
        *value = arg + n + 1;
    else if (*i + 1 < argc)
        *value = argv[++*i];
    else
        *value = "";
    // One test covers "--name=", an empty next word and the end of the line.
    if (**value != '\0')
        return CLI_VALUE;
    cli_needs_value(problem, size, name);
    return CLI_NO_VALUE;
}
