// log_formats.cpp — a check as a CSV record (RFC 4180: CR LF, fields quoted when they
// hold a comma, a quote or a line end), as a QIF bank transaction, and as a journal entry
// that hledger and ledger read. The amount is the check's, in cents, never a float.
#include "log_formats.h"

#include <cstring>

// A CSV record is composed whole and written with one call: a million of them go out
// without a stdio call per field.
struct csv_record {
    // Every text field quoted with every character doubled, the date, the amount, the
    // commas and the CR LF.
    char bytes[2 * (sizeof log_check::number + sizeof log_check::payee + sizeof log_check::memo +
                    sizeof log_check::date_text + 2) +
               16 + 32 + 8];
    size_t used;
};

static void put(struct csv_record *r, const char *text, size_t n)
{
    size_t room = sizeof r->bytes - r->used;
    n = n < room ? n : room;
    memcpy(r->bytes + r->used, text, n);
    r->used += n;
}

static void csv_field(struct csv_record *r, const char *text, const char *after)
{
    if (strpbrk(text, ",\"\r\n") == nullptr) {
        put(r, text, strlen(text));
    } else {
        put(r, "\"", 1);
        for (const char *c = text; *c != '\0'; c++)
            put(r, *c == '"' ? "\"\"" : c, *c == '"' ? 2 : 1);
        put(r, "\"", 1);
    }
    put(r, after, strlen(after));
}

int csv_header(FILE *out) { return fprintf(out, "number,date,payee,amount,memo,date_text\r\n"); }

int csv_check(FILE *out, const struct log_check *check)
{
    char date[16], amount[32];
    iso_date_text(&check->day, date, sizeof date);
    cents_text(check->cents, amount, sizeof amount);
    struct csv_record r;
    r.used = 0;
    csv_field(&r, check->number, ",");
    csv_field(&r, date, ",");
    csv_field(&r, check->payee, ",");
    csv_field(&r, amount, ",");
    csv_field(&r, check->memo, ",");
    csv_field(&r, check->date_text, "\r\n");
    return fwrite(r.bytes, 1, r.used, out) == r.used ? static_cast<int>(r.used) : -1;
}

int qif_header(FILE *out) { return fprintf(out, "!Type:Bank\n"); }

// A check takes money out of the account: its amount is negative in the register.
int qif_check(FILE *out, const struct log_check *check)
{
    char amount[32];
    cents_text(-check->cents, amount, sizeof amount);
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
    cents_text(check->cents, paid, sizeof paid);
    cents_text(-check->cents, taken, sizeof taken);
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
