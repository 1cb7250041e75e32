// log_options.cpp — the command line read into the register's options: one format, at most
// one file, "--name value" or "--name=value" for the options that take a value.
#include "log_options.h"

#include <cstdio>
#include <cstring>

#include "log_accounts.h"
#include "log_options_parse.h"

const char log_option_fault[] = "";
const char log_option_unknown[] = "";

const char log_usage[] =
    "Usage: veldran-log [--csv | --qif | --ledger | --summary] [OPTION]... [FILE]\n"
    "       veldran-log --reconcile STATEMENT... [--csv] [OPTION]... [FILE]\n"
    "       veldran-log --void NUMBER [--date DATE] [--reason TEXT] [FILE]\n"
    "       veldran-log --positive-pay --bank-account NUMBER [--since DATE] [--until DATE]\n"
    "                   [--layout FILE] [--undated-as DATE] [FILE]\n"
    "Writes the checks of FILE (CHECK.LOG, or - for the standard input) for a finance program,\n"
    "reconciles them against the bank's statements (OFX, QFX or the bank's CSV), voids one,\n"
    "or writes the bank's Positive Pay file.\n"
    "\n"
    "  --csv             CSV with a header line (the default)\n"
    "  --qif             a QIF bank register\n"
    "  --ledger          a journal for hledger and ledger\n"
    "  --summary         count and total per month, repeated numbers and gaps\n"
    "  --account NAME    the journal's bank account (assets:checking)\n"
    "  --expense NAME    the journal's account the checks pay (expenses:unknown)\n"
    "  --since DATE      only checks dated DATE (YYYY-MM-DD, or today) or later\n"
    "  --until DATE      only checks dated DATE or earlier\n"
    "  --undated-as DATE the date of checks whose date names no day (QIF, journal, summary)\n"
    "  --reconcile FILE  a statement to reconcile against (once per statement): a report of the\n"
    "                    checks cleared, differing, not in the log, cleared twice, outstanding\n"
    "  --statement FILE  a statement whose cleared checks the CSV, QIF or journal marks\n"
    "  --columns LIST    the columns of the bank CSVs named after it, by header or place:\n"
    "                    date=N,amount=N,debit=N,credit=N,number=N,description=N,type=N,memo=N\n"
    "  --accounts FILE   the account of each payee: lines of PATTERN, two blanks, ACCOUNT\n"
    "  --void NUMBER     voids the last check of that number in CHECK.VOID beside the log\n"
    "  --date DATE       the day of the void (today)\n"
    "  --reason TEXT     why it is void, 40 characters at most\n"
    "  --positive-pay    the bank's Positive Pay file of the checks and voids of the dates\n"
    "  --bank-account N  the account's number in that file\n"
    "  --layout FILE     the bank's layout of that file (the delimited one by default)\n"
    "  --help            this text\n";

static const char *say(char *problem, size_t size, const char *what, const char *argument)
{
    snprintf(problem, size, "%s", argument);
    return what;
}

const char *value_of(const char *arg, const char *name, int argc, char **argv, int *i)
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

bool is_option_with_value(const char *arg, const char *name)
{
    size_t n = strlen(name);
    return strncmp(arg, name, n) == 0 && (arg[n] == '\0' || arg[n] == '=');
}

const char *fault(char *problem, size_t size, const char *option, const char *what)
{
    snprintf(problem, size, "option '%s' %s", option, what);
    return log_option_fault;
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
        if (!option_date_read(value, days[k]))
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
    const char *why = mode_value(arg, argc, argv, i, o, problem, size);
    return why != log_option_unknown ? why : say(problem, size, "is not an option", arg);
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
    return mode_combination(o, problem, size);
}
