// cli.cpp — the answers every program's command line shares: the help, the version, and
// a refusal with the usage.
#include "cli.h"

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

int cli_refuse(FILE *err, const struct cli_program *program, const char *problem)
{
    fprintf(err, "%s: %s\n%s", program->name, problem, program->synopsis);
    return CLI_REFUSED;
}

bool cli_bad_value(char *problem, size_t size, const char *option, const char *what,
                   const char *value)
{
    snprintf(problem, size, "'%s' takes %s, not '%s'", option, what, value);
    return false;
}
