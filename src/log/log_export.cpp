// log_export.cpp — the export: a header where the format has one (the journal's declares
// every account it uses and its commodity, which strict readers ask for), then a record
// per check, or the summary at the end.
#include "log_export.h"

#include <algorithm>

#include "log_formats.h"
#include "log_summary.h"

static struct check_marks marks_of(const export_check &c, const struct log_options *o,
                                   const account_rules *rules, const struct reconciliation *result,
                                   const struct statements *bank)
{
    struct check_marks marks {};
    marks.account = account_for(rules, c.check.payee, o->expense);
    marks.ruled = marks.account != o->expense;
    if (result != nullptr && c.matched >= 0) {
        int b = result->cleared_by[static_cast<size_t>(c.matched)];
        if (b >= 0)
            marks.cleared = bank->checks[static_cast<size_t>(b)].posted;
    }
    return marks;
}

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

int export_header(FILE *out, const std::vector<export_check> &checks, const struct log_options *o,
                  const account_rules *rules)
{
    switch (o->format) {
    case FORMAT_CSV: return csv_header(out);
    case FORMAT_QIF: return qif_header(out);
    case FORMAT_LEDGER: return journal_header(out, checks, o, rules);
    case FORMAT_SUMMARY: break;
    }
    return 0;
}

int export_check_write(FILE *out, const export_check &c, const struct log_options *o,
                       const account_rules *rules, const struct reconciliation *result,
                       const struct statements *bank, struct log_summary *summary)
{
    struct check_marks marks = marks_of(c, o, rules, result, bank);
    switch (o->format) {
    case FORMAT_CSV: return csv_check(out, &c.check, &marks);
    case FORMAT_QIF: return qif_check(out, &c.check, &marks);
    case FORMAT_LEDGER: return ledger_check(out, &c.check, o->account, &marks);
    case FORMAT_SUMMARY: summary_add(summary, &c.check); break;
    }
    return 0;
}

int export_end(FILE *out, const struct log_options *o, const struct log_summary *summary)
{
    return o->format == FORMAT_SUMMARY ? summary_write(out, summary) : 0;
}

int export_write(FILE *out, const std::vector<export_check> &checks, const struct log_options *o,
                 const account_rules *rules, const struct reconciliation *result,
                 const struct statements *bank)
{
    int written = export_header(out, checks, o, rules);
    struct log_summary summary;
    for (size_t k = 0; k < checks.size() && written >= 0; k++)
        written = export_check_write(out, checks[k], o, rules, result, bank, &summary);
    return written >= 0 ? export_end(out, o, &summary) : written;
}
