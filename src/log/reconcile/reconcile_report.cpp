// reconcile_report.cpp — the reconciliation as a person reads it and as a spreadsheet reads it.
// Bank-side groups total what the bank paid; the outstanding group totals the log's
// amounts, which the bank has still to pay: the bank's balance less the whole log's
// outstanding total, listed or not, is the register's balance.
#include "reconcile_report.h"

#include <cstring>
#include <string>

#include "export_formats.h"

namespace {

// Everything the row helpers need, as borrowed pointers that must outlive the call. A match_row
// holds only indexes, so log and bank have to be the same objects that the matching ran on; with
// others the indexes would pick wrong checks or run past the end.
struct report {
    FILE *out;
    const struct held_log *log;
    const struct statements *bank;
    const struct reconciliation *result;
};

} // namespace

// The log's side of a row, or nullptr when check is -1. Callers must test it before reading a date
// or an amount.
static const held_check *check_of(const report *r, const match_row &row)
{
    return row.check >= 0 ? &r->log->checks[static_cast<size_t>(row.check)] : nullptr;
}

// Takes any index into the statements' checks, so it serves both row.bank and row.first; a
// negative index gives nullptr.
static const bank_check *paid_of(const report *r, int b)
{
    return b >= 0 ? &r->bank->checks[static_cast<size_t>(b)] : nullptr;
}

// What a row shows of its check: the log's line where it has one, else the bank's.
struct row_view {
    // Borrowed from the log or the statements, not copied, so a view lasts no longer than they do.
    const char *number, *payee;
    money_cents cents;
};

// The log's side wins when a row has both, so a check logged at 5000 cents and paid at 5500 shows
// 5000 here; note_of and amount_of bring in the 5500.
static row_view view_of(const report *r, const match_row &row)
{
    const bank_check *paid = paid_of(r, row.bank);
    if (row.check >= 0) {
        size_t k = static_cast<size_t>(row.check);
        return row_view{held_number(r->log, k), held_payee(r->log, k), r->log->checks[k].cents};
    }
    if (paid != nullptr)
        return row_view{paid->number, paid->name, paid->cents};
    // Neither side present: empty strings rather than null pointers, so column can walk them.
    return row_view{"", "", 0};
}

// What the bank paid, or for an outstanding check what it has still to pay.
static money_cents amount_of(const report *r, const match_row &row)
{
    // The bank's amount comes first here, the opposite of view_of, so a group's total can differ
    // from the sum of the amounts its rows show.
    const bank_check *paid = paid_of(r, row.bank);
    return paid != nullptr ? paid->cents : view_of(r, row).cents;
}

// text cut and filled to width characters (UTF-8), then a blank, added to line.
static void column(std::string &line, const char *text, size_t width)
{
    // Counts characters and bytes apart: a byte of the form 10xxxxxx continues a character and is
    // not counted. The loop stops only at a byte that starts a character beyond width, so a cut
    // never splits one. An é takes two bytes but one place.
    size_t chars = 0, bytes = 0;
    for (; text[bytes] != '\0'; bytes++) {
        bool starts = (static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80;
        if (starts && chars == width)
            break;
        chars += starts;
    }
    line.append(text, bytes);
    // chars never exceeds width, so the subtraction cannot wrap. With width 8, a number of 4
    // characters gets 5 blanks and a full one gets 1, so the next column starts 9 places on in
    // both cases.
    line.append(width - chars + 1, ' ');
}

// Writes the last part of a row into note, cut to size. A differing amount is tested before the
// switch, because it can occur in several groups and its text replaces theirs.
static void note_of(const report *r, const match_row &row, char *note, size_t size)
{
    const bank_check *paid = paid_of(r, row.bank);
    const bank_check *before = paid_of(r, row.first);
    // These start empty so that a row without a bank check still prints valid strings.
    char posted[16] = "", other[32], first[16] = "";
    const char *file = "";
    if (paid != nullptr) {
        iso_date_text(&paid->posted, posted, sizeof posted);
        file = r->bank->files[static_cast<size_t>(paid->statement)].name;
    }
    // A voided check, or one paid before its date, paid for another amount says so too: the
    // row shows the log's amount.
    bool differs =
        row.group == GROUP_DIFFERS ||
        ((row.group == GROUP_VOIDED_CLEARED || row.group == GROUP_EARLY) && paid != nullptr &&
         check_of(r, row) != nullptr && paid->cents != check_of(r, row)->cents);
    // Here amount_of gives the bank's amount, while the row's own amount column holds the log's,
    // so the line shows both.
    if (differs) {
        money_text(amount_of(r, row), other, sizeof other);
        snprintf(note, size, "bank paid %s, posted %s in %s", other, posted, file);
        return;
    }
    switch (row.group) {
    case GROUP_TWICE:
        if (before != nullptr)
            iso_date_text(&before->posted, first, sizeof first);
        snprintf(note, size, "posted %s in %s, first posted %s", posted, file, first);
        return;
    case GROUP_NOT_IN_LOG:
    case GROUP_EARLY:
    case GROUP_PENDING:
    case GROUP_VOIDED_CLEARED: snprintf(note, size, "posted %s in %s", posted, file); return;
    case GROUP_OUTSTANDING:
        // An age of -1 means undated, so it must be caught before the day count is printed. An age
        // of 1 gives "1 day", and 200 with stale set gives "200 days, stale".
        if (row.age < 0)
            snprintf(note, size, "undated");
        else
            snprintf(note, size, "%d day%s%s", row.age, row.age == 1 ? "" : "s",
                     row.stale ? ", stale" : "");
        return;
    default: snprintf(note, size, "posted %s", posted); return;
    }
}

static int row_line(const report *r, const match_row &row)
{
    const held_check *check = check_of(r, row);
    row_view view = view_of(r, row);
    // The date has room for LOG_DATE_WIDTH characters of three bytes each and the ending null, as
    // an undated line shows the log's own text instead of an ISO date.
    char date[LOG_DATE_WIDTH * 3 + 1], amount[32], note[400];
    if (check != nullptr && check->day.year != 0)
        iso_date_text(&check->day, date, sizeof date);
    else
        snprintf(date, sizeof date, "%s",
                 check != nullptr ? held_date_text(r->log, static_cast<size_t>(row.check)) : "");
    money_text(view.cents, amount, sizeof amount);
    note_of(r, row, note, sizeof note);
    static std::string line; // its room kept from one row to the next: a row, one write
    line.assign("  ");
    column(line, view.number, 8);
    column(line, date, 12);
    column(line, view.payee, 32);
    // Amounts are aligned on the right in 11 places: one of 5 characters gets 6 blanks before it.
    // A longer one is printed whole and pushes the note to the right, since the test keeps the
    // unsigned subtraction from wrapping.
    size_t width = strlen(amount);
    line.append(width < 11 ? 11 - width : 0, ' ').append(amount).append("  ").append(note);
    line += '\n';
    return fwrite(line.data(), 1, line.size(), r->out) == line.size() ? 0 : -1;
}

// Goes through the rows twice, because the heading with its count and total comes before the rows
// it sums. A group without rows still gets its heading, with a count of 0.
static int group_lines(const report *r, int group)
{
    long count = 0;
    money_cents total = 0;
    for (const match_row &row : r->result->rows)
        if (row.group == group)
            count++, total += amount_of(r, row);
    char sum[32];
    money_text(total, sum, sizeof sum);
    if (fprintf(r->out, "\n%s: %ld check%s, %s\n", group_names[group], count, count == 1 ? "" : "s",
                sum) < 0)
        return -1;
    for (const match_row &row : r->result->rows)
        if (row.group == group && row_line(r, row) < 0)
            return -1;
    return 0;
}

// One line built from several writes, where optional parts are left out: the account when empty,
// the period when the end has no year, the repeats when there are none. Each write is checked, so
// a failure ends the line there with a negative result.
static int statement_line(FILE *out, const statement_file &file)
{
    char start[16], end[16];
    iso_date_text(&file.start, start, sizeof start);
    iso_date_text(&file.end, end, sizeof end);
    if (fprintf(out, "statement %s%s%s%s: ", file.name, file.account[0] ? " (account " : "",
                file.account, file.account[0] ? ")" : "") < 0)
        return -1;
    if (file.end.year != 0 && fprintf(out, "%s to %s, ", start, end) < 0)
        return -1;
    if (fprintf(out, "%ld check%s; left out: %ld bill-pay check%s, %ld other line%s", file.checks,
                file.checks == 1 ? "" : "s", file.bill_pay, file.bill_pay == 1 ? "" : "s",
                file.others, file.others == 1 ? "" : "s") < 0)
        return -1;
    if (file.repeated > 0 &&
        fprintf(out, ", %ld already in an earlier statement", file.repeated) < 0)
        return -1;
    return fprintf(out, "%s%s\n", file.note[0] ? "; " : "", file.note);
}

// Prints the statements, then the groups in the order of the match_group values, then the closing
// total. Success may return a positive count from fprintf, so callers should test for a negative
// result, not for nonzero.
int report_write(FILE *out, const struct held_log *log, const struct statements *bank,
                 const struct reconciliation *result)
{
    report r{out, log, bank, result};
    for (const statement_file &file : bank->files)
        if (statement_line(out, file) < 0)
            return -1;
    for (int group = 0; group < MATCH_GROUPS; group++)
        if (group_lines(&r, group) < 0)
            return -1;
    // Summed again from the listed rows, because reconcile_show may have removed some while
    // result->outstanding stays the whole log's. With 50000 cents in all and 30000 listed, hidden
    // becomes 20000.
    money_cents outstanding = 0;
    for (const match_row &row : result->rows)
        if (row.group == GROUP_OUTSTANDING)
            outstanding += amount_of(&r, row);
    char total[32], hidden[32], end[16];
    money_text(result->outstanding, total, sizeof total);
    money_text(result->outstanding - outstanding, hidden, sizeof hidden);
    iso_date_text(&result->end, end, sizeof end);
    // An empty date text stands for no end date at all; the report stops here because outstanding
    // is measured at that date.
    if (end[0] == '\0')
        return fprintf(out, "\nno statement gives an end date: no check is outstanding\n");
    if (fprintf(out, "\noutstanding %s at %s: the bank's balance less %s is the register's\n",
                total, end, total) < 0)
        return -1;
    if (outstanding == result->outstanding)
        return 0;
    return fprintf(out, "%s of it in checks outside the dates, not listed\n", hidden);
}

// Unlike the text report, this gives the log's amount and the bank's their own columns, so no note
// is needed. Fields that don't apply stay empty.
static int csv_row(const report *r, const match_row &row)
{
    const held_check *check = check_of(r, row);
    const bank_check *paid = paid_of(r, row.bank);
    char date[16] = "", amount[32] = "", bank_amount[32] = "", posted[16] = "", age[24] = "",
         record[24] = "";
    if (check != nullptr) {
        iso_date_text(&check->day, date, sizeof date);
        money_text(check->cents, amount, sizeof amount);
    }
    if (paid != nullptr) {
        money_text(paid->cents, bank_amount, sizeof bank_amount);
        iso_date_text(&paid->posted, posted, sizeof posted);
        snprintf(record, sizeof record, "%ld", paid->record);
    }
    // Only an outstanding check with a known age fills this field, so the -1 of an undated one
    // never reaches the file.
    if (row.group == GROUP_OUTSTANDING && row.age >= 0)
        snprintf(age, sizeof age, "%d", row.age);
    row_view view = view_of(r, row);
    // The order must match the header line in report_csv, name for name; a field added here needs
    // its name added there at the same place.
    const char *fields[] = {group_names[row.group],
                            view.number,
                            date,
                            view.payee,
                            amount,
                            bank_amount,
                            posted,
                            age,
                            row.stale ? "stale" : "",
                            paid ? r->bank->files[static_cast<size_t>(paid->statement)].name : "",
                            record};
    size_t count = sizeof fields / sizeof fields[0];
    // The separator goes out with each field: a comma after the first ten, and the line end after
    // the eleventh.
    for (size_t k = 0; k < count; k++)
        if (csv_field(r->out, fields[k], k + 1 == count ? "\r\n" : ",") < 0)
            return -1;
    return 0;
}

int report_csv(FILE *out, const struct held_log *log, const struct statements *bank,
               const struct reconciliation *result)
{
    report r{out, log, bank, result};
    if (fprintf(out, "group,number,date,payee,amount,bank_amount,posted,age,stale,statement,"
                     "record\r\n") < 0)
        return -1;
    // Rows keep the order of result->rows, with the group in the first column, so no headings or
    // totals mix with the data.
    for (const match_row &row : result->rows)
        if (csv_row(&r, row) < 0)
            return -1;
    return 0;
}
