// export_checks.cpp — the export: a header where the format has one (the journal's declares
// every account it uses and its commodity, which strict readers ask for), then a record
// per check, the spoiled blanks after them, or the summary at the end.
#include "export_checks.h"

#include <algorithm>
#include <cstring>

#include "export_formats.h"

// The account pointer is borrowed from the rules or the settings, so both must outlive the marks.
static struct check_marks marks_of(const export_check &c, const struct export_settings *s,
                                   const account_rules *rules, const struct void_book *book)
{
    struct check_marks marks {};
    // A void is held as an index into the book: 2 gives the third void, and -1 gives nullptr,
    // which the formats take as not voided.
    marks.voided = c.voided >= 0 ? &book->voids[static_cast<size_t>(c.voided)] : nullptr;
    marks.account = account_for(rules, c.check.payee, s->expense);
    // Compares pointers, not text: account_for hands back s->expense itself when no rule matches,
    // so a rule that names the same account still counts as ruled.
    marks.ruled = marks.account != s->expense;
    marks.cleared = c.cleared.posted;
    marks.paid = c.cleared.cents;
    return marks;
}

std::vector<export_check> spoiled_blanks(const struct void_book *book)
{
    std::vector<export_check> blanks;
    for (int v : book->spoiled) {
        const log_void &voided = book->voids[static_cast<size_t>(v)];
        // Zeroed, so the payee and memo are empty, the amount is 0 and the cleared year is 0,
        // which reads as not cleared.
        export_check c{};
        snprintf(c.check.number, sizeof c.check.number, "%s", voided.number);
        c.check.day = voided.day;
        c.voided = v, c.matched = -1;
        blanks.push_back(c);
    }
    return blanks;
}

struct journal_names journal_names_of(const struct export_settings *s)
{
    return journal_names{{s->account}, {}};
}

static void add_name(std::vector<std::string> *names, const char *name)
{
    // Keeps the order of first use: X, Y, X after the bank's account B gives B, X, Y.
    if (std::find(names->begin(), names->end(), name) == names->end())
        names->emplace_back(name);
}

void export_names(struct journal_names *names, const export_check &c,
                  const struct export_settings *s, const account_rules *rules)
{
    add_name(&names->accounts, account_for(rules, c.check.payee, s->expense));
    note_tags(c.check.memo, &names->tags);
}

void export_end_names(struct journal_names *names, const std::vector<export_check> &blanks,
                      const struct export_settings *s, const account_rules *rules,
                      const struct void_book *book)
{
    // A blank has an empty payee, which only a pattern made wholly of * matches; otherwise it goes
    // to s->expense.
    for (const export_check &c : blanks)
        add_name(&names->accounts, account_for(rules, c.check.payee, s->expense));
    for (const log_void &v : book->voids) { // every reason, whichever check it voids
        char memo[sizeof v.reason + 8];
        void_memo(&v, memo, sizeof memo);
        note_tags(memo, &names->tags);
    }
}

int export_header(FILE *out, const struct journal_names *names, const struct export_settings *s)
{
    switch (s->format) {
    case FORMAT_CSV: return csv_header(out);
    case FORMAT_QIF: return qif_header(out);
    case FORMAT_LEDGER: return ledger_header(out, names->accounts, names->tags);
    // Nothing is written, and the 0 returned counts as success, so the checks are still gone
    // through.
    case FORMAT_SUMMARY: break;
    }
    return 0;
}

// The summary is touched only in FORMAT_SUMMARY; for the other formats it may be nullptr, as
// export_end passes it.
int export_one(FILE *out, const export_check &c, const struct export_settings *s,
               const account_rules *rules, const struct void_book *book,
               struct log_summary *summary)
{
    struct check_marks marks = marks_of(c, s, rules, book);
    switch (s->format) {
    case FORMAT_CSV: return csv_check(out, &c.check, &marks);
    case FORMAT_QIF: return qif_check(out, &c.check, &marks);
    case FORMAT_LEDGER: return ledger_check(out, &c.check, s->account, &marks);
    case FORMAT_SUMMARY:
        summary_add(summary, &c.check);
        if (marks.voided != nullptr)
            summary_void(summary, &c.check);
        break;
    }
    return 0;
}

int export_end(FILE *out, const std::vector<export_check> &blanks, const struct export_settings *s,
               const account_rules *rules, const struct void_book *book,
               struct log_summary *summary)
{
    // Returns before the blanks are reached, so a summary does not count them as checks.
    if (s->format == FORMAT_SUMMARY) {
        summary->voids_known = book->known;
        return summary_write(out, summary);
    }
    // Stays 0 when there are no blanks. If the second of three fails, the third is passed over and
    // the negative result is kept.
    int written = 0;
    for (const export_check &c : blanks)
        if (written >= 0)
            written = export_one(out, c, s, rules, book, nullptr);
    return written;
}

int export_write(FILE *out, const std::vector<export_check> &checks,
                 const struct export_settings *s, const account_rules *rules,
                 const struct void_book *book)
{
    std::vector<export_check> blanks = spoiled_blanks(book);
    struct journal_names names = journal_names_of(s);
    // The journal's declarations come before its entries, so the checks are gone through once for
    // names and again to be written.
    if (s->format == FORMAT_LEDGER) {
        for (const export_check &c : checks)
            export_names(&names, c, s, rules);
        export_end_names(&names, blanks, s, rules, book);
    }
    struct log_summary summary;
    int written = export_header(out, &names, s);
    // A failed header or record stops the loop, and its negative result is returned without the
    // end being written.
    for (size_t k = 0; k < checks.size() && written >= 0; k++)
        written = export_one(out, checks[k], s, rules, book, &summary);
    return written >= 0 ? export_end(out, blanks, s, rules, book, &summary) : written;
}
