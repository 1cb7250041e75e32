// log_options.cpp — the register's command line: its usage, the rows of the exports (one
// format, the journal's accounts, the dates), at most one file, and the modes that the
// rows of log_options_modes.cpp choose, read by the one parser (cli.h).
#include "log_options.h"

#include <cstdio>
#include <cstring>

#include "cli.h"

#include "export_accounts.h"
#include "log_options_parse.h"

// Turns the arguments into a log_options by way of tables: a row ties an option's name to the
// modes that accept it and to a take function, which checks the value and stores it, or words the
// refusal in problem and returns false. log_options_read joins the rows here with mode_rows, adds
// the handler for the file name and the check of the whole line, and leaves the reading to
// cli_parse. The help below is plain text apart from the rows, so a new or changed option has to
// be entered in both.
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
     "                    date=N,amount=N,debit=N,credit=N,number=N,description=N,type=N,memo=N,\n"
     "                    status=N,indicator=N\n"
     "  --date-format ORDER  the order of the bank CSVs' dates: MDY, DMY or YMD\n"
     "  --accounts FILE   the account of each payee: lines of PATTERN, two blanks, ACCOUNT\n"
     "  --void NUMBER     voids the last check of that number in CHECK.VOID beside the log\n"
     "  --date DATE       the day of the void (today)\n"
     "  --reason TEXT     why it is void, 40 characters at most\n"
     "  --positive-pay    the bank's Positive Pay file of the checks and voids of the dates\n"
     "  --bank-account N  the account's number in that file\n"
     "  --layout FILE     the bank's layout of that file (the delimited one by default)\n"
     "  -h, --help        this text\n"
     "  --version         the version of the program\n"}};

// --csv, --qif, --ledger or --summary: one format a run.
static bool take_format(void *into, const char *name, const char *, char *problem, size_t size)
{
    // The place found here is cast to log_format below, so the names must stand in the order of
    // that enum.
    static const char *const formats[] = {"--csv", "--qif", "--ledger", "--summary"};
    struct log_options *o = static_cast<struct log_options *>(into);
    int format = 0;
    // The loop has no end test: a row that uses take_format must have its name in formats.
    while (strcmp(name, formats[format]) != 0)
        format++;
    // format starts as FORMAT_CSV, so format_given is what tells a default from a choice: --qif
    // alone passes, while --csv --qif is refused, and the first choice is left as it was.
    if (o->format_given && o->format != format) {
        snprintf(problem, size, "option '%s' asks for a second format", name);
        return false;
    }
    o->format = static_cast<log_format>(format);
    o->format_given = true;
    return true;
}

// Serves three rows and picks the field by name. Whatever is not --since or --until lands in
// undated_as, so a further date option needs a branch of its own.
static bool take_date(void *into, const char *name, const char *value, char *problem, size_t size)
{
    struct log_options *o = static_cast<struct log_options *>(into);
    struct log_day *day = strcmp(name, "--since") == 0   ? &o->since
                          : strcmp(name, "--until") == 0 ? &o->until
                                                         : &o->undated_as;
    // A day of year 0 means not given to the code that reads these fields, which is why
    // option_date_read fails when today comes back with year 0.
    if (option_date_read(value, day))
        return true;
    return cli_bad_value(problem, size, name, "a date: YYYY-MM-DD or today", value);
}

// Keeps the pointer, not a copy, so the argument's text must outlive the options. A name other
// than --account sets expense.
static bool take_account(void *into, const char *name, const char *value, char *problem,
                         size_t size)
{
    struct log_options *o = static_cast<struct log_options *>(into);
    // ledger_check puts two blanks between an account and its amount, so a name that held two
    // blanks itself would end too early for a journal's reader.
    if (!account_name(value))
        return cli_bad_value(problem, size, name, "an account name without two blanks or a tab",
                             value);
    *(strcmp(name, "--account") == 0 ? &o->account : &o->expense) = value;
    return true;
}

// The exports' rows; the modes' rows are in log_options_modes.cpp.
static const struct cli_option export_rows[] = {
    {"--csv", CLI_FLAG, take_format, false, MODE_EXPORT | MODE_RECONCILE, 0},
    {"--qif", CLI_FLAG, take_format, false, MODE_EXPORT, 0},
    {"--ledger", CLI_FLAG, take_format, false, MODE_EXPORT, 0},
    {"--summary", CLI_FLAG, take_format, false, MODE_EXPORT, 0},
    {"--account", CLI_VALUE, take_account, false, MODE_EXPORT, 0},
    {"--expense", CLI_VALUE, take_account, false, MODE_EXPORT, 0},
    {"--since", CLI_VALUE, take_date, false, MODE_EXPORT | MODE_RECONCILE | MODE_PAY, 0},
    {"--until", CLI_VALUE, take_date, false, MODE_EXPORT | MODE_RECONCILE | MODE_PAY, 0},
    {"--undated-as", CLI_VALUE, take_date, false, MODE_EXPORT | MODE_PAY, 0},
};

// FILE: the register reads one log.
static bool take_file(void *into, int, const char *word, char *, size_t)
{
    struct log_options *o = static_cast<struct log_options *>(into);
    o->file = word;
    // Tells a CHECK.LOG named on the command line from the default of the same name.
    o->file_given = true;
    return true;
}

// Only the options given are stored, so *o must come in with its defaults set. line lives for this
// call alone, while o keeps what was read.
int log_options_read(int argc, char **argv, struct log_options *o, FILE *out, FILE *err)
{
    struct cli_line line {};
    line.program = &log_program;
    // The count follows from the array, so a row added to export_rows is taken in by itself;
    // mode_rows is defined in another source file and brings its count as MODE_ROWS.
    line.tables[0] = cli_rows{export_rows, sizeof export_rows / sizeof export_rows[0], o};
    line.tables[1] = cli_rows{mode_rows, MODE_ROWS, o};
    line.words_max = 1;
    line.take_word = take_file;
    line.words_into = o;
    line.modes[0] = "an export";
    line.modes[1] = "--reconcile";
    line.modes[2] = "--void NUMBER";
    line.modes[3] = "--positive-pay";
    // None of the export rows chooses a mode, so a line such as --qif --since today has to count
    // as an export by default.
    line.default_mode = MODE_EXPORT;
    // Rules that span several options wait for the whole line, because options come in any order:
    // --positive-pay may stand before the --bank-account it needs, and the log's name may follow a
    // --statement that is also the standard input.
    line.whole = mode_combination;
    line.whole_into = o;
    line.unwritten = 2;
    return cli_parse(&line, argc, argv, out, err);
}
