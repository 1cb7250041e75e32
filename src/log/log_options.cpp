// log_options.cpp — the command line read into the register's options: one format, at most
// one file, "--name value" or "--name=value" for the options that take a value.
#include "log_options.h"

#include <cstdio>
#include <cstring>

#include "log_accounts.h"
#include "log_bank_fields.h"

const char log_option_fault[] = "";

const char log_usage[] =
    "Usage: veldran-log [--csv | --qif | --ledger | --summary] [OPTION]... [FILE]\n"
    "       veldran-log --reconcile STATEMENT... [--csv] [OPTION]... [FILE]\n"
    "Writes the checks of FILE (CHECK.LOG, or - for the standard input) for a finance program,\n"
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
    "  --help            this text\n";

static const char *say(char *problem, size_t size, const char *what, const char *argument)
{
    snprintf(problem, size, "%s", argument);
    return what;
}

// The value of "--name value" or "--name=value"; nullptr when there is none.
static const char *value_of(const char *arg, const char *name, int argc, char **argv, int *i)
{
    size_t n = strlen(name);
    if (strncmp(arg, name, n) != 0)
        return nullptr;
    if (arg[n] == '=')
        return arg + n + 1;
    if (arg[n] != '\0' || *i + 1 >= argc)
        return nullptr;
    return argv[++*i];
}

static bool is_option_with_value(const char *arg, const char *name)
{
    size_t n = strlen(name);
    return strncmp(arg, name, n) == 0 && (arg[n] == '\0' || arg[n] == '=');
}

static const char *fault(char *problem, size_t size, const char *option, const char *what)
{
    snprintf(problem, size, "option '%s' %s", option, what);
    return log_option_fault;
}

static const char *add_statement(const char *option, const char *path, struct log_options *o,
                                 char *problem, size_t size)
{
    if (o->statement_count == LOG_STATEMENTS_MAX)
        return fault(problem, size, option, "is given too often (64 statements at most)");
    o->statements[o->statement_count++] = statement_option{path, o->columns};
    if (strcmp(option, "--reconcile") == 0)
        o->reconcile = true;
    return nullptr;
}

// The options of the bank's statements, in the new style of message.
static const char *statement_value(const char *arg, int argc, char **argv, int *i,
                                   struct log_options *o, char *problem, size_t size)
{
    static const char *const named[] = {"--reconcile", "--statement", "--columns", "--accounts"};
    for (const char *option : named) {
        if (!is_option_with_value(arg, option))
            continue;
        const char *value = value_of(arg, option, argc, argv, i);
        if (value == nullptr || value[0] == '\0')
            return fault(problem, size, option, "needs a value");
        if (strcmp(option, "--accounts") == 0) {
            o->accounts = value;
            return nullptr;
        }
        if (strcmp(option, "--columns") != 0)
            return add_statement(option, value, o, problem, size);
        char item[128], what[160];
        const char *why = columns_read(value, &o->columns, item, sizeof item);
        if (why == nullptr)
            return nullptr;
        snprintf(what, sizeof what, ": '%s' %s", item, why);
        snprintf(problem, size, "option '--columns'%s", what);
        return log_option_fault;
    }
    return say(problem, size, "is not an option", arg);
}

static const char *read_value(const char *arg, int argc, char **argv, int *i, struct log_options *o,
                              char *problem, size_t size)
{
    static const char *const dated[] = {"--since", "--until", "--undated-as"};
    struct log_day *days[] = {&o->since, &o->until, &o->undated_as};
    for (int k = 0; k < 3; k++) {
        if (!is_option_with_value(arg, dated[k]))
            continue;
        const char *value = value_of(arg, dated[k], argc, argv, i);
        if (value == nullptr)
            return say(problem, size, "needs a date (YYYY-MM-DD)", dated[k]);
        if (!iso_date_read(value, days[k]))
            return say(problem, size, "is not a date of the form YYYY-MM-DD", value);
        return nullptr;
    }
    const char **names[] = {&o->account, &o->expense};
    static const char *const named[] = {"--account", "--expense"};
    for (int k = 0; k < 2; k++) {
        if (!is_option_with_value(arg, named[k]))
            continue;
        const char *value = value_of(arg, named[k], argc, argv, i);
        if (value == nullptr)
            return say(problem, size, "needs an account name", named[k]);
        if (!account_name(value))
            return say(problem, size, "is no account name (empty, or two blanks or a tab in it)",
                       value);
        *names[k] = value;
        return nullptr;
    }
    return statement_value(arg, argc, argv, i, o, problem, size);
}

// The statements go with a report, or mark an export that has checks to mark.
static const char *combination(const struct log_options *o, char *problem, size_t size)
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
    return nullptr;
}

const char *log_options_read(int argc, char **argv, struct log_options *o, char *problem,
                             size_t size)
{
    static const char *const formats[] = {"--csv", "--qif", "--ledger", "--summary"};
    bool format_given = false, file_given = false;
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        int format = -1;
        for (int k = 0; k < 4; k++)
            if (strcmp(arg, formats[k]) == 0)
                format = k;
        if (format >= 0) {
            if (format_given && o->format != format)
                return say(problem, size, "asks for a second format", arg);
            o->format = static_cast<log_format>(format);
            format_given = o->format_given = true;
        } else if (strcmp(arg, "--help") == 0) {
            o->help = true;
        } else if (arg[0] == '-' && arg[1] != '\0') {
            const char *why = read_value(arg, argc, argv, &i, o, problem, size);
            if (why != nullptr)
                return why;
        } else if (file_given) {
            return say(problem, size, "is a second file; the register reads one", arg);
        } else {
            o->file = arg;
            file_given = true;
        }
    }
    return combination(o, problem, size);
}
