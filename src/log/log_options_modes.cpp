// log_options_modes.cpp — the options of the register's modes beside the exports: the
// bank's statements (--reconcile, --statement, --columns), the payee rules (--accounts),
// a void (--void, --date, --reason) and Positive Pay (--positive-pay, --bank-account,
// --layout); with the messages of the programs' common style.
#include <cstdio>
#include <cstring>

#include "bank_fields.h"
#include "cli.h"
#include "log_columns.h"
#include "log_options_parse.h"
#include "log_today.h"

bool fault(char *problem, size_t size, const char *option, const char *what)
{
    snprintf(problem, size, "option '%s' %s", option, what);
    return false;
}

bool option_date_read(const char *text, struct log_day *day)
{
    if (strcmp(text, "today") != 0)
        return iso_date_read(text, day);
    *day = log_today();
    return day->year != 0;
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

static bool statement_value(const char *option, const char *value, struct log_options *o,
                            char *problem, size_t size)
{
    if (strcmp(option, "--accounts") == 0) {
        o->accounts = value;
        return true;
    }
    if (strcmp(option, "--columns") != 0)
        return add_statement(option, value, o, problem, size);
    char item[128];
    const char *why = columns_read(value, &o->columns, item, sizeof item);
    if (why == nullptr)
        return true;
    snprintf(problem, size, "option '--columns': '%s' %s", item, why);
    return false;
}

// A check number as the log holds it: 1 to 8 characters, no blank or control character.
static bool check_number(const char *text)
{
    size_t n = strlen(text);
    if (n == 0 || n > LOG_NUMBER_WIDTH)
        return false;
    for (size_t k = 0; k < n; k++)
        if (static_cast<unsigned char>(text[k]) <= ' ')
            return false;
    return true;
}

// The value of a void's or Positive Pay's option; false when it is wrong.
static bool void_value(const char *option, const char *value, struct log_options *o, char *problem,
                       size_t size)
{
    const char *wanted = nullptr;
    if (strcmp(option, "--date") == 0 && !option_date_read(value, &o->void_date))
        wanted = "a date: YYYY-MM-DD or today";
    else if (strcmp(option, "--void") == 0 && !check_number(value))
        wanted = "a check number of 1 to 8 characters, no blanks";
    else if (strcmp(option, "--bank-account") == 0 && strspn(value, "0123456789") != strlen(value))
        wanted = "the account's number in figures";
    if (wanted != nullptr) {
        cli_bad_value(problem, size, option, wanted, value);
        return false;
    }
    if (strcmp(option, "--void") == 0)
        o->void_number = value;
    else if (strcmp(option, "--bank-account") == 0)
        o->bank_account = value;
    else if (strcmp(option, "--layout") == 0)
        o->layout = value;
    return true;
}

enum option_read mode_option(int argc, char **argv, int *i, struct log_options *o, char *problem,
                             size_t size)
{
    if (strcmp(argv[*i], "--positive-pay") == 0) {
        o->positive_pay = true;
        return OPTION_TAKEN;
    }
    // A void's reason may be empty: a spoiled blank needs none.
    if (strncmp(argv[*i], "--reason=", 9) == 0 ||
        (strcmp(argv[*i], "--reason") == 0 && *i + 1 < argc)) {
        o->reason = argv[*i][8] == '=' ? argv[*i] + 9 : argv[++*i];
        return OPTION_TAKEN;
    }
    static const char *const named[] = {"--reconcile", "--statement",    "--columns",
                                        "--accounts",  "--void",         "--date",
                                        "--reason",    "--bank-account", "--layout"};
    for (int k = 0; k < 9; k++) {
        const char *value = nullptr;
        enum cli_match m = cli_option_value(argc, argv, i, named[k], &value, problem, size);
        if (m == CLI_OTHER)
            continue;
        if (m == CLI_NO_VALUE)
            return OPTION_WRONG;
        bool right = k < 4 ? statement_value(named[k], value, o, problem, size)
                           : void_value(named[k], value, o, problem, size);
        return right ? OPTION_TAKEN : OPTION_WRONG;
    }
    return OPTION_NONE;
}

// The statements go with a report, or mark an export that has checks to mark.
static bool statement_combination(const struct log_options *o, char *problem, size_t size)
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

// A void and Positive Pay are modes of their own; their options go with them alone.
bool mode_combination(const struct log_options *o, char *problem, size_t size)
{
    bool voiding = o->void_number != nullptr;
    bool other = o->format_given || o->statement_count > 0;
    if (voiding && (other || o->positive_pay))
        return fault(problem, size, "--void", "writes CHECK.VOID and nothing else");
    if (!voiding && (o->void_date.year != 0 || o->reason != nullptr))
        return fault(problem, size, o->reason != nullptr ? "--reason" : "--date",
                     "goes with --void NUMBER");
    if (voiding && strcmp(o->file, "-") == 0)
        return fault(problem, size, "--void",
                     "needs the log as a file, beside which CHECK.VOID is");
    if (o->positive_pay && other)
        return fault(problem, size, "--positive-pay", "writes the bank's file and nothing else");
    if (o->positive_pay && o->bank_account == nullptr)
        return fault(problem, size, "--positive-pay", "needs --bank-account NUMBER");
    if (!o->positive_pay && (o->bank_account != nullptr || o->layout != nullptr))
        return fault(problem, size, o->layout != nullptr ? "--layout" : "--bank-account",
                     "goes with --positive-pay");
    return statement_combination(o, problem, size);
}
