// log_options_modes.cpp — the rows of the register's modes beside the exports: the bank's
// statements (--reconcile, --statement, --columns), the payee rules (--accounts), a void
// (--void, --date, --reason) and Positive Pay (--positive-pay, --bank-account, --layout);
// and what a whole command line must be in its mode.
#include <cstdio>
#include <cstring>

#include "bank_fields.h"
#include "cli.h"
#include "log_columns.h"
#include "log_options_parse.h"
#include "log_today.h"
#include "log_void.h"

static bool fault(char *problem, size_t size, const char *option, const char *what)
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

static bool take_statement(void *into, const char *name, const char *path, char *problem,
                           size_t size)
{
    struct log_options *o = static_cast<struct log_options *>(into);
    if (o->statement_count == LOG_STATEMENTS_MAX)
        return fault(problem, size, name, "is given too often (64 statements at most)");
    o->statements[o->statement_count++] = statement_option{path, o->columns};
    if (strcmp(name, "--reconcile") == 0)
        o->reconcile = true;
    return true;
}

// The columns of the statements named after it.
static bool take_columns(void *into, const char *, const char *value, char *problem, size_t size)
{
    struct log_options *o = static_cast<struct log_options *>(into);
    char item[128];
    const char *why = columns_read(value, &o->columns, item, sizeof item);
    if (why == nullptr)
        return true;
    snprintf(problem, size, "option '--columns': '%s' %s", item, why);
    return false;
}

static bool take_date_format(void *into, const char *name, const char *value, char *problem,
                             size_t size)
{
    if (date_order_read(value, &static_cast<struct log_options *>(into)->date_order))
        return true;
    return cli_bad_value(problem, size, name, "MDY, DMY or YMD", value);
}

static bool take_accounts(void *into, const char *, const char *value, char *, size_t)
{
    static_cast<struct log_options *>(into)->accounts = value;
    return true;
}

// A check number as the log holds it: 1 to 8 characters, no blank or control character.
static bool check_number(const char *text)
{
    size_t n = strlen(text);
    if (n == 0 || n > LOG_NUMBER_WIDTH)
        return false;
    // Without the cast, a byte above 127 would be negative where char is signed, and be refused as
    // a blank.
    for (size_t k = 0; k < n; k++)
        if (static_cast<unsigned char>(text[k]) <= ' ')
            return false;
    return true;
}

// The value of a void's or Positive Pay's option; false when it is wrong.
static bool take_void(void *into, const char *name, const char *value, char *problem, size_t size)
{
    struct log_options *o = static_cast<struct log_options *>(into);
    char reason[VOID_REASON_LIMIT + 1];
    const char *wanted = nullptr;
    if (strcmp(name, "--date") == 0 && !option_date_read(value, &o->void_date))
        wanted = "a date: YYYY-MM-DD or today";
    else if (strcmp(name, "--void") == 0 && !check_number(value))
        wanted = "a check number of 1 to 8 characters, no blanks";
    else if (strcmp(name, "--reason") == 0 && !void_reason_cp437(value, reason, sizeof reason))
        wanted = "at most 40 characters that code page 437 has";
    else if (strcmp(name, "--bank-account") == 0 && strspn(value, "0123456789") != strlen(value))
        wanted = "the account's number in figures";
    if (wanted != nullptr)
        return cli_bad_value(problem, size, name, wanted, value);
    if (strcmp(name, "--void") == 0)
        o->void_number = value;
    else if (strcmp(name, "--reason") == 0)
        o->reason = value;
    else if (strcmp(name, "--bank-account") == 0)
        o->bank_account = value;
    else if (strcmp(name, "--layout") == 0)
        o->layout = value;
    return true;
}

static bool take_positive_pay(void *into, const char *, const char *, char *, size_t)
{
    static_cast<struct log_options *>(into)->positive_pay = true;
    return true;
}

// A void's reason may be empty: a spoiled blank needs none.
const struct cli_option mode_rows[MODE_ROWS] = {
    {"--reconcile", CLI_VALUE, take_statement, true, MODE_RECONCILE, MODE_RECONCILE},
    {"--statement", CLI_VALUE, take_statement, true, MODE_EXPORT, 0},
    {"--columns", CLI_VALUE, take_columns, true, MODE_EXPORT | MODE_RECONCILE, 0},
    {"--date-format", CLI_VALUE, take_date_format, false, MODE_EXPORT | MODE_RECONCILE, 0},
    {"--accounts", CLI_VALUE, take_accounts, false, MODE_EXPORT, 0},
    {"--void", CLI_VALUE, take_void, false, MODE_VOID, MODE_VOID},
    {"--date", CLI_VALUE, take_void, false, MODE_VOID, 0},
    {"--reason", CLI_MAY_BE_EMPTY, take_void, false, MODE_VOID, 0},
    {"--positive-pay", CLI_FLAG, take_positive_pay, false, MODE_PAY, MODE_PAY},
    {"--bank-account", CLI_VALUE, take_void, false, MODE_PAY, 0},
    {"--layout", CLI_VALUE, take_void, false, MODE_PAY, 0},
};

// The statements' paths against the log's: one standard input only. Statements that mark
// an export mark the checks of one that has checks to mark.
static bool statement_combination(const struct log_options *o, char *problem, size_t size)
{
    for (int k = 0; k < o->statement_count; k++)
        if (strcmp(o->statements[k].path, "-") == 0 && strcmp(o->file, "-") == 0)
            return fault(problem, size, o->reconcile ? "--reconcile" : "--statement",
                         "and the log cannot both be the standard input");
    if (o->statement_count > 0 && !o->reconcile && o->format == FORMAT_SUMMARY)
        return fault(problem, size, "--statement", "marks the checks of --csv, --qif or --ledger");
    return true;
}

bool mode_combination(void *into, unsigned mode, char *problem, size_t size)
{
    const struct log_options *o = static_cast<const struct log_options *>(into);
    if (mode == MODE_VOID && strcmp(o->file, "-") == 0)
        return fault(problem, size, "--void",
                     "needs the log as a file, beside which CHECK.VOID is");
    if (mode == MODE_PAY && o->bank_account == nullptr)
        return fault(problem, size, "--positive-pay", "needs --bank-account NUMBER");
    return statement_combination(o, problem, size);
}
