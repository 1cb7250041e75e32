// export_formats.cpp — a check as a CSV record (RFC 4180: CR LF, fields quoted when they
// hold a comma, a quote or a line end), as a QIF bank transaction, and as a journal entry
// that hledger and ledger read, in their strict modes too. The amount is the check's, in
// cents, never a float.
#include "export_formats.h"

#include <algorithm>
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

void void_paid_note(const struct log_day *posted, char *note, size_t size)
{
    char day[16];
    iso_date_text(posted, day, sizeof day);
    snprintf(note, size, "VOIDED BUT PAID BY THE BANK ON %s", day);
}

// The memo and the amount that the exports give a check: a voided one has no amount, and
// VOID and the reason for its memo in the QIF and the journal (the CSV keeps both in their
// columns), unless the bank paid it, which books what the bank paid, with a note.
static money_cents booked(const struct log_check *check, const struct check_marks *marks,
                          bool void_memo_too, char *memo, size_t size)
{
    if (marks->voided != nullptr && marks->cleared.year != 0) {
        void_paid_note(&marks->cleared, memo, size);
        return marks->paid;
    }
    if (marks->voided == nullptr || !void_memo_too) {
        snprintf(memo, size, "%s", check->memo);
        return check->cents;
    }
    void_memo(marks->voided, memo, size);
    return 0;
}

int csv_check(FILE *out, const struct log_check *check, const struct check_marks *marks)
{
    char date[16], amount[32], cleared[16], voided[16] = "", memo[sizeof check->memo + 8];
    iso_date_text(&check->day, date, sizeof date);
    money_text(booked(check, marks, false, memo, sizeof memo), amount, sizeof amount);
    iso_date_text(&marks->cleared, cleared, sizeof cleared);
    if (marks->voided != nullptr)
        iso_date_text(&marks->voided->day, voided, sizeof voided);
    const char *fields[] = {check->number,    date,           check->payee, amount, memo,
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
    money_text(-booked(check, marks, true, memo, sizeof memo), amount, sizeof amount);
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

int ledger_header(FILE *out, const std::vector<std::string> &accounts,
                  const std::vector<std::string> &tags)
{
    for (const std::string &account : accounts)
        if (fprintf(out, "account %s\n", account.c_str()) < 0)
            return -1;
    for (const std::string &tag : tags)
        if (fprintf(out, "tag %s\n", tag.c_str()) < 0)
            return -1;
    return fprintf(out, "commodity $\n\n");
}

static void add_tag(std::vector<std::string> *tags, const char *from, size_t count)
{
    std::string tag(from, count);
    if (count > 0 && std::find(tags->begin(), tags->end(), tag) == tags->end())
        tags->push_back(tag);
}

// As ledger reads a note: words parted by blanks and tabs; a word of one character is
// passed over; ":A:B:" names the tags A and B; the first word that ends in a colon names a
// tag whose value is the rest of the note, where no further tag is read.
void note_tags(const char *note, std::vector<std::string> *tags)
{
    if (strchr(note, ':') == nullptr)
        return;
    bool first = true;
    for (const char *word = note; *word != '\0';) {
        size_t length = strcspn(word, " \t");
        if (length >= 2 && word[0] == ':' && word[length - 1] == ':') {
            for (size_t at = 1; at < length;) {
                size_t part = strcspn(word + at, ":");
                add_tag(tags, word + at, part);
                at += part + 1;
            }
        } else if (length >= 2 && first && word[length - 1] == ':') {
            add_tag(tags, word, length - (word[length - 2] == ':' ? 2 : 1));
            return;
        }
        first = first && length < 2;
        word += length;
        word += strspn(word, " \t");
    }
}

// "DATE[=POSTED] [* ](NUMBER) PAYEE  ; MEMO", then both postings with their amounts, so
// that no reader has to infer one; two blanks part an account from its amount.
int ledger_check(FILE *out, const struct log_check *check, const char *account,
                 const struct check_marks *marks)
{
    char date[16], posted[16], paid[32], taken[32], memo[sizeof check->memo + 8];
    money_cents cents = booked(check, marks, true, memo, sizeof memo);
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
