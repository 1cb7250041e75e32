// log_options_modes.cpp — the options of the register's modes beside the exports: the
// bank's statements (--reconcile, --statement, --columns), the payee rules (--accounts),
// a void (--void, --date, --reason) and Positive Pay (--positive-pay, --bank-account,
// --layout); with the messages of the programs' common style.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "check_log.h"
#include "log_bank_fields.h"
#include "log_options_parse.h"

bool option_date_read(const char *text, struct log_day *day)
{
    if (strcmp(text, "today") != 0)
        return iso_date_read(text, day);
    time_t now = time(nullptr);
    struct tm t {};
    if (localtime_r(&now, &t) == nullptr)
        return false;
    *day = log_day{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
    return true;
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
    return log_option_unknown;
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

// The options of a void and of Positive Pay.
static const char *void_value(const char *arg, int argc, char **argv, int *i, struct log_options *o,
                              char *problem, size_t size)
{
    if (strcmp(arg, "--positive-pay") == 0) {
        o->positive_pay = true;
        return nullptr;
    }
    static const char *const named[] = {"--void", "--date", "--reason", "--bank-account",
                                        "--layout"};
    const char **values[] = {&o->void_number, nullptr, &o->reason, &o->bank_account, &o->layout};
    for (int k = 0; k < 5; k++) {
        if (!is_option_with_value(arg, named[k]))
            continue;
        const char *value = value_of(arg, named[k], argc, argv, i);
        if (value == nullptr || (value[0] == '\0' && k != 2))
            return fault(problem, size, named[k], "needs a value");
        if (k == 1 && !option_date_read(value, &o->void_date))
            return fault(problem, size, named[k], "needs a date: YYYY-MM-DD or today");
        if (k == 0 && !check_number(value))
            return fault(problem, size, named[k],
                         "needs a check number of 1 to 8 characters, without blanks");
        if (k == 3 && strspn(value, "0123456789") != strlen(value))
            return fault(problem, size, named[k], "needs the account's number, in figures");
        if (k != 1)
            *values[k] = value;
        return nullptr;
    }
    return log_option_unknown;
}

const char *mode_value(const char *arg, int argc, char **argv, int *i, struct log_options *o,
                       char *problem, size_t size)
{
    const char *why = statement_value(arg, argc, argv, i, o, problem, size);
    return why != log_option_unknown ? why : void_value(arg, argc, argv, i, o, problem, size);
}

// The statements go with a report, or mark an export that has checks to mark.
static const char *statement_combination(const struct log_options *o, char *problem, size_t size)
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

// A void and Positive Pay are modes of their own; their options go with them alone.
const char *mode_combination(const struct log_options *o, char *problem, size_t size)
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
