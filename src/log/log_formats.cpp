// log_formats.cpp — a check as a CSV record (RFC 4180: CR LF, fields quoted when they
// hold a comma, a quote or a line end), as a QIF bank transaction, and as a journal entry
// that hledger and ledger read. The amount is the check's, in cents, never a float.
#include "log_formats.h"

#include <cstring>

static int csv_field(FILE *out, const char *text, const char *after)
{
    if (strpbrk(text, ",\"\r\n") == nullptr)
        return fprintf(out, "%s%s", text, after);
    if (fputc('"', out) == EOF)
        return -1;
    for (const char *c = text; *c != '\0'; c++)
        if ((*c == '"' && fputc('"', out) == EOF) || fputc(*c, out) == EOF)
            return -1;
    return fprintf(out, "\"%s", after);
}

int csv_header(FILE *out) { return fprintf(out, "number,date,payee,amount,memo,date_text\r\n"); }

int csv_check(FILE *out, const struct log_check *check)
{
    char date[16], amount[32];
    iso_date_text(&check->day, date, sizeof date);
    money_text(check->cents, amount, sizeof amount);
    if (csv_field(out, check->number, ",") < 0 || csv_field(out, date, ",") < 0 ||
        csv_field(out, check->payee, ",") < 0 || csv_field(out, amount, ",") < 0 ||
        csv_field(out, check->memo, ",") < 0)
        return -1;
    return csv_field(out, check->date_text, "\r\n");
}

int qif_header(FILE *out) { return fprintf(out, "!Type:Bank\n"); }

// A check takes money out of the account: its amount is negative in the register.
int qif_check(FILE *out, const struct log_check *check)
{
    char amount[32];
    money_text(-check->cents, amount, sizeof amount);
    if (fprintf(out, "D%02d/%02d/%04d\nN%s\nP%s\nT%s\n", check->day.month, check->day.day,
                check->day.year, check->number, check->payee, amount) < 0)
        return -1;
    if (check->memo[0] != '\0' && fprintf(out, "M%s\n", check->memo) < 0)
        return -1;
    return fprintf(out, "^\n");
}

// "DATE (NUMBER) PAYEE  ; MEMO", then both postings with their amounts, so that no reader
// has to infer one; two blanks part an account from its amount.
int ledger_check(FILE *out, const struct log_check *check, const char *account, const char *expense)
{
    char date[16], paid[32], taken[32];
    iso_date_text(&check->day, date, sizeof date);
    money_text(check->cents, paid, sizeof paid);
    money_text(-check->cents, taken, sizeof taken);
    if (fprintf(out, "%s", date) < 0)
        return -1;
    if (check->number[0] != '\0' && fprintf(out, " (%s)", check->number) < 0)
        return -1;
    if (check->payee[0] != '\0' && fprintf(out, " %s", check->payee) < 0)
        return -1;
    if (check->memo[0] != '\0' && fprintf(out, "  ; %s", check->memo) < 0)
        return -1;
    return fprintf(out, "\n    %s  $%s\n    %s  $%s\n\n", expense, paid, account, taken);
}
