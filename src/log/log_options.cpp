// log_options.cpp — the command line read into the register's options: one format, at most
// one file, "--name value" or "--name=value" for the options that take a value.
#include "log_options.h"

#include <cstdio>
#include <cstring>

#include "cli.h"

#include "export_accounts.h"
#include "log_options_parse.h"

const struct cli_program log_program = {
    "veldran-log",
    "Usage: veldran-log [--csv | --qif | --ledger | --summary] [OPTION]... [FILE]\n"
    "       veldran-log --reconcile STATEMENT... [--csv] [OPTION]... [FILE]\n"
    "       veldran-log --void NUMBER [--date DATE] [--reason TEXT] [FILE]\n"
    "       veldran-log --positive-pay --bank-account NUMBER [--since DATE] [--until DATE]\n"
    "                   [--layout FILE] [--undated-as DATE] [FILE]\n",
    {"Writes the checks of FILE (CHECK.LOG, or - for the standard input) for a finance program,\n"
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
     "  -h, --help        this text\n"
     "  --version         the version of the program\n"}};

// The option with a value that name is, and its value read into *o.
static bool take_value(const char *name, const char *value, struct log_options *o, char *problem,
                       size_t size)
{
    static const char *const dated[] = {"--since", "--until", "--undated-as"};
    struct log_day *days[] = {&o->since, &o->until, &o->undated_as};
    for (int k = 0; k < 3; k++) {
        if (strcmp(name, dated[k]) != 0)
            continue;
        if (option_date_read(value, days[k]))
            return true;
        cli_bad_value(problem, size, name, "a date: YYYY-MM-DD or today", value);
        return false;
    }
    if (!account_name(value)) {
        cli_bad_value(problem, size, name, "an account name without two blanks or a tab", value);
        return false;
    }
    *(strcmp(name, "--account") == 0 ? &o->account : &o->expense) = value;
    return true;
}

// An option at argv[*i] ("--name value" or "--name=value" for those with a value).
static bool read_option(int argc, char **argv, int *i, struct log_options *o, char *problem,
                        size_t size)
{
    enum option_read mode = mode_option(argc, argv, i, o, problem, size);
    if (mode != OPTION_NONE)
        return mode == OPTION_TAKEN;
    static const char *const named[] = {"--since", "--until", "--undated-as", "--account",
                                        "--expense"};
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
    return mode_combination(o, problem, size);
}
