// log_export.cpp — the export: a header where the format has one (the journal's declares
// every account it uses and its commodity, which strict readers ask for), then a record
// per check, or the summary at the end.
#include "log_export.h"

#include <algorithm>
#include <cstdio>

#include "log_formats.h"
#include "log_summary.h"

// Puts one record per check on out, or sums the checks and writes the summary after the last.
// export_write appends the voids of numbers the log lacks as extra checks, writes the header, then
// takes each check through marks_of, which finds its void, account and clearing day for the
// format's writer. The sign of good parts the two kinds: from zero up it is a place in
// book->applied, below zero it encodes a place in book->voids.
static const log_void *void_of(const export_check &c, const struct void_book *book)
{
    if (c.good < 0 || static_cast<size_t>(c.good) >= book->applied.size())
        return nullptr;
    int v = book->applied[static_cast<size_t>(c.good)];
    return v >= 0 ? &book->voids[static_cast<size_t>(v)] : nullptr;
}

static struct check_marks marks_of(const export_check &c, const struct log_options *o,
                                   const account_rules *rules, const struct reconciliation *result,
                                   const struct statements *bank, const struct void_book *book)
{
    struct check_marks marks {};
    marks.voided = void_of(c, book);
    marks.account = account_for(rules, c.check.payee, o->expense);
    marks.ruled = marks.account != o->expense;
    if (result != nullptr && c.matched >= 0) {
        // matched is a place among the reconciled checks only, so good cannot stand in for it
        // here. A negative entry means that no bank check cleared this one.
        int b = result->cleared_by[static_cast<size_t>(c.matched)];
        if (b >= 0)
            marks.cleared = bank->checks[static_cast<size_t>(b)].posted;
    }
    return marks;
}

// Asks account_for with the same arguments as marks_of, so that every account a posting uses is
// declared. checks must therefore hold the spoiled blanks already.
static int journal_header(FILE *out, const std::vector<export_check> &checks,
                          const struct log_options *o, const account_rules *rules)
{
    std::vector<std::string> accounts{o->account};
    for (const export_check &c : checks) {
        std::string account = account_for(rules, c.check.payee, o->expense);
        if (std::find(accounts.begin(), accounts.end(), account) == accounts.end())
            accounts.push_back(account);
    }
    return ledger_header(out, accounts);
}

// The voids of numbers that the log lacks, as checks of no amount dated the day voided.
static std::vector<export_check> spoiled_blanks(const struct void_book *book)
{
    std::vector<export_check> blanks;
    for (int v : book->spoiled) {
        const log_void &voided = book->voids[static_cast<size_t>(v)];
        export_check c{};
        snprintf(c.check.number, sizeof c.check.number, "%s", voided.number);
        c.check.day = voided.day;
        // Negative even for the first void: v = 0 gives -1 and v = 2 gives -3, which -1 - good
        // turns back into 0 and 2 in export_write.
        c.good = -1 - v, c.matched = -1;
        blanks.push_back(c);
    }
    return blanks;
}

int export_write(FILE *out, const std::vector<export_check> &logged, const struct log_options *o,
                 const account_rules *rules, const struct reconciliation *result,
                 const struct statements *bank, const struct void_book *book)
{
    std::vector<export_check> checks = logged, blanks = spoiled_blanks(book);
    // The summary counts logged checks only, so a spoiled blank adds nothing to its totals or
    // numbers.
    if (o->format != FORMAT_SUMMARY)
        checks.insert(checks.end(), blanks.begin(), blanks.end());
    int written = 0;
    switch (o->format) {
    case FORMAT_CSV: written = csv_header(out); break;
    case FORMAT_QIF: written = qif_header(out); break;
    case FORMAT_LEDGER: written = journal_header(out, checks, o, rules); break;
    case FORMAT_SUMMARY: break;
    }
    struct log_summary summary;
    summary.voids_known = book->known;
    // A negative written ends the loop at once, before a later record could overwrite the failure.
    for (size_t k = 0; k < checks.size() && written >= 0; k++) {
        const struct log_check *check = &checks[k].check;
        struct check_marks marks = marks_of(checks[k], o, rules, result, bank, book);
        if (checks[k].good < 0)
            marks.voided = &book->voids[static_cast<size_t>(-1 - checks[k].good)];
        switch (o->format) {
        case FORMAT_CSV: written = csv_check(out, check, &marks); break;
        case FORMAT_QIF: written = qif_check(out, check, &marks); break;
        case FORMAT_LEDGER: written = ledger_check(out, check, o->account, &marks); break;
        case FORMAT_SUMMARY:
            summary_add(&summary, check);
            // A voided check stays in the total as well: three checks with one voided give all 3,
            // voided 1, net 2.
            if (marks.voided != nullptr)
                summary_void(&summary, check);
            break;
        }
    }
    if (written >= 0 && o->format == FORMAT_SUMMARY)
        written = summary_write(out, &summary);
    return written;
}
