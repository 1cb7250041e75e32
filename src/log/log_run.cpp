// log_run.cpp — the register's run: the command line, the payee rules, the bank's
// statements and CHECK.VOID read first; then the log, read whole when the statements, a
// reconciliation or Positive Pay need every check at once (the checks reconciled when
// there are statements, selected by their dates and written), else exported as it is
// read (log_stream.cpp).
#include "log_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "log_export.h"
#include "log_options_parse.h"
#include "log_pass.h"
#include "log_pay_run.h"
#include "log_report.h"
#include "log_stream.h"
#include "log_text.h"

static void read_log(struct log_reader *r, std::vector<log_entry> *entries, struct run_counts *n)
{
    for (log_entry entry{}; log_read_entry(r, n, &entry);)
        entries->push_back(entry);
}

// The checks to write, in log order, with the damaged lines and left-out checks told.
static void select_checks(const std::vector<log_entry> &entries, const struct log_options *o,
                          const struct void_book *book, struct run_counts *n, FILE *err,
                          const struct log_reader *r, std::vector<export_check> *checks)
{
    int good = 0;
    for (const log_entry &entry : entries) {
        if (entry_damaged(entry, n, err, r))
            continue;
        export_check c{entry.check, book->applied[static_cast<size_t>(good)],
                       o->reconcile ? -1 : good};
        good++;
        if (check_chosen(&c, book, o, n, err, r))
            checks->push_back(c);
    }
}

// The checks that the statements are matched against: for an export all of them, as the
// log holds them, so that its dates and formats change no mark.
static std::vector<log_check> to_match(const std::vector<log_entry> &entries,
                                       const std::vector<export_check> &checks,
                                       const struct log_options *o, const struct void_book *book,
                                       struct void_marks *marks)
{
    std::vector<log_check> log;
    if (o->reconcile) {
        for (const export_check &c : checks) {
            log.push_back(c.check);
            marks->voided.push_back(c.voided >= 0);
        }
    } else {
        for (const log_entry &entry : entries)
            if (entry.damage == nullptr)
                log.push_back(entry.check);
    }
    for (int v : book->spoiled) {
        char key[48];
        number_key(book->voids[static_cast<size_t>(v)].number, key, sizeof key);
        marks->spoiled.emplace_back(key);
    }
    return log;
}

// The log's checks, damaged lines aside, as the log holds them.
static std::vector<log_check> good_checks(const std::vector<log_entry> &entries)
{
    std::vector<log_check> good;
    for (const log_entry &entry : entries)
        if (entry.damage == nullptr)
            good.push_back(entry.check);
    return good;
}

static bool read_inputs(const struct log_options *o, FILE *in, FILE *err, account_rules *rules,
                        struct statements *bank)
{
    if (o->accounts != nullptr && !accounts_read(o->accounts, rules, err))
        return false;
    for (int k = 0; k < o->statement_count; k++)
        if (!statement_read(o->statements[k].path, &o->statements[k].columns, in, bank, err))
            return false;
    return true;
}

// Writes what was asked for; false when writing failed. *look is set when the
// reconciliation has a check to look at.
static bool write_output(FILE *out, const std::vector<log_entry> &entries,
                         const std::vector<export_check> &checks, const struct log_options *o,
                         const account_rules *rules, const struct statements *bank,
                         const struct void_book *book, bool *look)
{
    struct reconciliation result;
    struct void_marks marks;
    std::vector<log_check> log = to_match(entries, checks, o, book, &marks);
    if (o->statement_count > 0)
        reconcile(log, bank, &marks, &result);
    int written = 0;
    if (o->reconcile) {
        written = o->format_given ? report_csv(out, log, bank, &result)
                                  : report_write(out, log, bank, &result);
        *look = needs_a_look(&result);
    } else {
        written = export_write(out, checks, o, rules, o->statement_count > 0 ? &result : nullptr,
                               bank, book);
    }
    return written >= 0 && fflush(out) == 0 && !ferror(out);
}

// CHECK.VOID beside the log; a log on the standard input has none.
static bool read_voids(const struct log_options *o, struct void_book *book, struct run_counts *n,
                       FILE *err)
{
    if (strcmp(o->file, "-") == 0)
        return true;
    std::string path = void_path_of(o->file);
    book->known = access(path.c_str(), F_OK) == 0;
    long damaged = voids_read(path.c_str(), &book->voids, err);
    n->damaged = n->damaged || damaged > 0;
    return damaged >= 0;
}

static int void_check(const struct log_options *o, FILE *err)
{
    struct log_day day = o->void_date;
    if (day.year == 0 && !option_date_read("today", &day))
        return 2;
    return void_run(o->file, o->void_number, &day, o->reason, err);
}

static int positive_pay(FILE *out, FILE *err, const std::vector<log_entry> &entries,
                        const struct void_book *book, const struct log_options *o,
                        const struct log_reader *r, struct run_counts *n)
{
    std::vector<export_check> checks;
    select_checks(entries, o, book, n, err, r, &checks); // tells the damaged lines
    struct pay_counts pay;
    int status = pay_run(out, err, good_checks(entries), book, o, r->name, &pay);
    if (status == 2)
        return 2; // said by the run: its counts are of records not written
    fprintf(err, "veldran-log: %ld line%s read, %ld issue%s and %ld void%s written", n->lines,
            plural(n->lines), pay.issues, plural(pay.issues), pay.voids, plural(pay.voids));
    if (pay.outside > 0)
        fprintf(err, ", %ld check%s outside the dates", pay.outside, plural(pay.outside));
    fprintf(err, ", %ld undated, %ld skipped\n", pay.undated, n->skipped);
    return status == 2 ? 2 : status == 1 || n->damaged ? 1 : 0;
}

// The run over the log: read whole, its voids applied, then written as asked.
static int run_on_log(FILE *out, FILE *err, struct log_reader *r, const struct log_options *o,
                      const account_rules *rules, const struct statements *bank,
                      struct void_book *book, struct run_counts *n)
{
    if (export_streams(o, book, r->in))
        return stream_export(out, err, r, o, rules, book, n);
    std::vector<log_entry> entries;
    read_log(r, &entries, n);
    if (ferror(r->in) != 0)
        return log_unread(err, r);
    book->applied = voids_applied(good_checks(entries), book->voids, &book->spoiled);
    if (o->positive_pay)
        return positive_pay(out, err, entries, book, o, r, n);
    std::vector<export_check> checks;
    select_checks(entries, o, book, n, err, r, &checks);
    bool look = false;
    bool written = write_output(out, entries, checks, o, rules, bank, book, &look);
    return run_finish(err, n, o, written, errno, look);
}

// The end of a run that stops before it writes: no counts, for there is nothing to count.
static int nothing_written(FILE *err)
{
    fputs("veldran-log: nothing written\n", err);
    return 2;
}

int log_run(int argc, char **argv, FILE *in, FILE *out, FILE *err)
{
    static struct log_options o; // large, for its statements; one run at a time
    o = log_options{};
    int parsed = log_options_read(argc, argv, &o, out, err);
    if (parsed != CLI_RUN)
        return parsed;
    if (o.void_number != nullptr)
        return void_check(&o, err);
    account_rules rules;
    struct statements bank;
    struct void_book book;
    struct run_counts n;
    if (!read_inputs(&o, in, err, &rules, &bank) || !read_voids(&o, &book, &n, err))
        return nothing_written(err);
    bool standard_input = strcmp(o.file, "-") == 0;
    struct log_reader r {
        standard_input ? in : fopen(o.file, "rb"), standard_input ? "standard input" : o.file
    };
    if (r.in == nullptr) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", o.file, strerror(errno));
        return nothing_written(err);
    }
    int status = run_on_log(out, err, &r, &o, &rules, &bank, &book, &n);
    free(r.line);
    if (!standard_input)
        fclose(r.in);
    return status;
}
