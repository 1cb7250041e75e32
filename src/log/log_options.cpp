// log_options.cpp — the command line read into the register's options: one format, at most
// one file, "--name value" or "--name=value" for the options that take a value.
#include "log_options.h"

#include <cstdio>
#include <cstring>

#include "cli.h"

#include "log_accounts.h"
#include "log_bank_fields.h"

const struct cli_program log_program = {
    "veldran-log",
    "Usage: veldran-log [--csv | --qif | --ledger | --summary] [OPTION]... [FILE]\n"
    "       veldran-log --reconcile STATEMENT... [--csv] [OPTION]... [FILE]\n",
    {"Writes the checks of FILE (CHECK.LOG, or - for the standard input) for a finance program,\n"
     "or reconciles them against the bank's statements (OFX, QFX or the bank's CSV).\n"
     "\n"
     "  --csv             CSV with a header line (the default)\n"
     "  --qif             a QIF bank register\n"
     "  --ledger          a journal for hledger and ledger\n"
     "  --summary         count and total per month, repeated numbers and gaps\n"
     "  --account NAME    the journal's bank account (assets:checking)\n"
     "  --expense NAME    the journal's account the checks pay (expenses:unknown)\n"
     "  --since DATE      only checks dated DATE (YYYY-MM-DD) or later\n"
     "  --until DATE      only checks dated DATE or earlier\n"
     "  --undated-as DATE the date of checks whose date names no day (QIF, journal, summary)\n"
     "  --reconcile FILE  a statement to reconcile against (once per statement): a report of the\n"
     "                    checks cleared, differing, not in the log, cleared twice, outstanding\n"
     "  --statement FILE  a statement whose cleared checks the CSV, QIF or journal marks\n"
     "  --columns LIST    the columns of the bank CSVs named after it, by header or place:\n"
     "                    date=N,amount=N,debit=N,credit=N,number=N,description=N,type=N,memo=N\n"
     "  --accounts FILE   the account of each payee: lines of PATTERN, two blanks, ACCOUNT\n"
     "  -h, --help        this text\n"
     "  --version         the version of the program\n"}};

static bool fault(char *problem, size_t size, const char *option, const char *what)
{
    snprintf(problem, size, "option '%s' %s", option, what);
    return false;
}

static bool add_statement(const char *option, const char *path, struct log_options *o,
                          char *problem, size_t size)
{
    if (o->statement_count == LOG_STATEMENTS_MAX)
        return fault(problem, size, option, "is given too often (64 statements at most)");
    o->statements[o->statement_count++] = statement_option{path, o->columns};
    if (strcmp(option, "--reconcile") == 0)
        o->reconcile = true;
    return true;
}

static bool read_columns(const char *value, struct log_options *o, char *problem, size_t size)
{
    char item[128];
    const char *why = columns_read(value, &o->columns, item, sizeof item);
    if (why == nullptr)
        return true;
    snprintf(problem, size, "option '--columns': '%s' %s", item, why);
    return false;
}

// The option with a value that name is, and its value read into *o.
static bool take_value(const char *name, const char *value, struct log_options *o, char *problem,
                       size_t size)
{
    static const char *const dated[] = {"--since", "--until", "--undated-as"};
    struct log_day *days[] = {&o->since, &o->until, &o->undated_as};
    for (int k = 0; k < 3; k++) {
        if (strcmp(name, dated[k]) != 0)
            continue;
        if (iso_date_read(value, days[k]))
            return true;
        cli_bad_value(problem, size, name, "a date of the form YYYY-MM-DD", value);
        return false;
    }
    if (strcmp(name, "--account") == 0 || strcmp(name, "--expense") == 0) {
        if (account_name(value)) {
            *(name[2] == 'a' ? &o->account : &o->expense) = value;
            return true;
        }
        cli_bad_value(problem, size, name, "an account name without two blanks or a tab", value);
        return false;
    }
    if (strcmp(name, "--accounts") == 0) {
        o->accounts = value;
        return true;
    }
    if (strcmp(name, "--columns") == 0)
        return read_columns(value, o, problem, size);
    return add_statement(name, value, o, problem, size);
}

// An option at argv[*i] ("--name value" or "--name=value" for those with a value).
static bool read_option(int argc, char **argv, int *i, struct log_options *o, char *problem,
                        size_t size)
{
    static const char *const named[] = {"--since",     "--until",     "--undated-as",
                                        "--account",   "--expense",   "--accounts",
                                        "--reconcile", "--statement", "--columns"};
    for (const char *name : named) {
        const char *value = nullptr;
        enum cli_match m = cli_option_value(argc, argv, i, name, &value, problem, size);
        if (m == CLI_VALUE)
            return take_value(name, value, o, problem, size);
        if (m == CLI_NO_VALUE)
            return false;
    }
    cli_unknown_option(problem, size, argv[*i]);
    return false;
}

// The statements go with a report, or mark an export that has checks to mark.
static bool combination(const struct log_options *o, char *problem, size_t size)
{
    bool marks = o->statement_count > 0 && !o->reconcile;
    if (o->reconcile && o->format_given && o->format != FORMAT_CSV)
        return fault(problem, size, "--reconcile", "writes a report, or CSV with --csv");
    for (int k = 0; k < o->statement_count; k++)
        if (strcmp(o->statements[k].path, "-") == 0 && strcmp(o->file, "-") == 0)
            return fault(problem, size, o->reconcile ? "--reconcile" : "--statement",
                         "and the log cannot both be the standard input");
    if (marks && o->format == FORMAT_SUMMARY)
        return fault(problem, size, "--statement", "marks the checks of --csv, --qif or --ledger");
    return true;
}

static int format_of(const char *arg)
{
    static const char *const formats[] = {"--csv", "--qif", "--ledger", "--summary"};
    for (int k = 0; k < 4; k++)
        if (strcmp(arg, formats[k]) == 0)
            return k;
    return -1;
}

bool log_options_read(int argc, char **argv, struct log_options *o, char *problem, size_t size)
{
    bool file_given = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        int format = format_of(arg);
        if (cli_is_help(arg) || strcmp(arg, "--version") == 0) {
            // Answered at once: what follows is not looked at.
            o->help = cli_is_help(arg);
            o->version = !o->help;
            return true;
        }
        if (format >= 0) {
            if (o->format_given && o->format != format)
                return fault(problem, size, arg, "asks for a second format");
            o->format = static_cast<log_format>(format);
            o->format_given = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            if (!read_option(argc, argv, &i, o, problem, size))
                return false;
        } else if (file_given) {
            cli_unexpected(problem, size, arg); // the register reads one log
            return false;
        } else {
            o->file = arg;
            file_given = true;
        }
    }
    return combination(o, problem, size);
}
