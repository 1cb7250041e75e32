// export_formats.cpp — a check as a CSV record (RFC 4180: CR LF, fields quoted when they
// hold a comma, a quote or a line end), as a QIF bank transaction, and as a journal entry
// that hledger and ledger read, in their strict modes too. The amount is the check's, in
// cents, never a float.
#include "export_formats.h"

#include <cstring>
#include <string>

// A field as CSV at the end of record: quoted when it holds a comma, a quote or a line end.
static void put_field(std::string &record, const char *text, const char *after)
{
    if (strpbrk(text, ",\"\r\n") == nullptr) {
        record += text;
    } else {
        record += '"';
        for (const char *c = text; *c != '\0'; c++) {
            if (*c == '"')
                record += '"'; // a quote inside is doubled
            record += *c;
        }
        record += '"';
    }
    record += after;
}

// Composed whole and written with one call: a million records go out without a stdio call
// per field.
static int put_record(FILE *out, const std::string &record)
{
    return fwrite(record.data(), 1, record.size(), out) == record.size()
               ? static_cast<int>(record.size())
               : -1;
}

int csv_field(FILE *out, const char *text, const char *after)
{
    std::string record;
    put_field(record, text, after);
    return put_record(out, record);
}

// The date column is the day as ISO; as_written the date as the log holds it (a column
// called date_text is taken for the date by some readers).
int csv_header(FILE *out)
{
    return fprintf(out, "number,date,payee,amount,memo,as_written,account,cleared,void\r\n");
}

// The memo and the amount that the QIF and the journal give a check: a voided one has no
// amount, and VOID and the reason for its memo.
static money_cents booked(const struct log_check *check, const struct check_marks *marks,
                          char *memo, size_t size)
{
    if (marks->voided == nullptr) {
        snprintf(memo, size, "%s", check->memo);
        return check->cents;
    }
    void_memo(marks->voided, memo, size);
    return 0;
}

int csv_check(FILE *out, const struct log_check *check, const struct check_marks *marks)
{
    char date[16], amount[32], cleared[16], voided[16] = "";
    iso_date_text(&check->day, date, sizeof date);
    money_text(check->cents, amount, sizeof amount);
    iso_date_text(&marks->cleared, cleared, sizeof cleared);
    if (marks->voided != nullptr)
        iso_date_text(&marks->voided->day, voided, sizeof voided);
    const char *fields[] = {check->number,    date,           check->payee, amount, check->memo,
                            check->date_text, marks->account, cleared,      voided};
    size_t count = sizeof fields / sizeof fields[0];
    static std::string record; // its room kept from one record to the next
    record.clear();
    for (size_t k = 0; k < count; k++)
        put_field(record, fields[k], k + 1 == count ? "\r\n" : ",");
    return put_record(out, record);
}

int qif_header(FILE *out) { return fprintf(out, "!Type:Bank\n"); }

// A check takes money out of the account: its amount is negative in the register. C* is
// cleared; L is the category, given when a payee rule named one.
int qif_check(FILE *out, const struct log_check *check, const struct check_marks *marks)
{
    char amount[32], memo[sizeof check->memo + 8];
    money_text(-booked(check, marks, memo, sizeof memo), amount, sizeof amount);
    if (fprintf(out, "D%02d/%02d/%04d\nN%s\nP%s\nT%s\n", check->day.month, check->day.day,
                check->day.year, check->number, check->payee, amount) < 0)
        return -1;
    if (marks->cleared.year != 0 && fprintf(out, "C*\n") < 0)
        return -1;
    if (memo[0] != '\0' && fprintf(out, "M%s\n", memo) < 0)
        return -1;
    if (marks->ruled && fprintf(out, "L%s\n", marks->account) < 0)
        return -1;
    return fprintf(out, "^\n");
}

int ledger_header(FILE *out, const std::vector<std::string> &accounts)
{
    for (const std::string &account : accounts)
        if (fprintf(out, "account %s\n", account.c_str()) < 0)
            return -1;
    return fprintf(out, "commodity $\n\n");
}

// "DATE[=POSTED] [* ](NUMBER) PAYEE  ; MEMO", then both postings with their amounts, so
// that no reader has to infer one; two blanks part an account from its amount.
int ledger_check(FILE *out, const struct log_check *check, const char *account,
                 const struct check_marks *marks)
{
    char date[16], posted[16], paid[32], taken[32], memo[sizeof check->memo + 8];
    money_cents cents = booked(check, marks, memo, sizeof memo);
    iso_date_text(&check->day, date, sizeof date);
    iso_date_text(&marks->cleared, posted, sizeof posted);
    money_text(cents, paid, sizeof paid);
    money_text(-cents, taken, sizeof taken);
    if (fprintf(out, "%s", date) < 0)
        return -1;
    if (posted[0] != '\0' && fprintf(out, "=%s *", posted) < 0)
        return -1;
    if (check->number[0] != '\0' && fprintf(out, " (%s)", check->number) < 0)
        return -1;
    if (check->payee[0] != '\0' && fprintf(out, " %s", check->payee) < 0)
        return -1;
    if (memo[0] != '\0' && fprintf(out, "  ; %s", memo) < 0)
        return -1;
    return fprintf(out, "\n    %s  $%s\n    %s  $%s\n\n", marks->account, paid, account, taken);
}
