// log_run.cpp — the register's run: the payee rules and the bank's statements read first,
// then every line of the log told apart as a check or a damaged line, the checks
// reconciled against the statements when there are any, selected by their dates and
// written, and at the end the count of lines read, checks written and lines skipped on
// the standard error. Nothing is left out without a word on the standard error.
#include "log_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "log_export.h"
#include "log_options_parse.h"
#include "log_pay_run.h"
#include "log_report.h"
#include "log_text.h"

namespace {

struct counts {
    long lines = 0, written = 0, outside = 0, skipped = 0;
    bool damaged = false;
};

struct reader {
    FILE *in;
    const char *name; // as the messages call it
    char *line = nullptr;
    size_t capacity = 0;
    bool ended = false; // a Ctrl-Z ends the log, as it ends a DOS text file
};

// A line of the log: a check, or why it is none.
struct log_entry {
    struct log_check check;
    const char *damage;
};

} // namespace

// The next line without its LF, as length bytes in r->line; false at the end.
static bool next_line(struct reader *r, size_t *length)
{
    if (r->ended)
        return false;
    ssize_t got = getline(&r->line, &r->capacity, r->in);
    if (got < 0)
        return false;
    size_t n = static_cast<size_t>(got);
    if (n > 0 && r->line[n - 1] == '\n')
        n--;
    const char *end = static_cast<const char *>(memchr(r->line, 0x1A, n));
    if (end != nullptr) {
        r->ended = true;
        n = static_cast<size_t>(end - r->line);
        if (n == 0)
            return false;
    }
    *length = n;
    return true;
}

static void warn(FILE *err, const struct reader *r, long line, const char *what)
{
    fprintf(err, "veldran-log: %s:%ld: %s\n", r->name, line, what);
}

static bool outside_dates(const struct log_check *check, const struct log_options *o)
{
    return (o->since.year != 0 && day_compare(&check->day, &o->since) < 0) ||
           (o->until.year != 0 && day_compare(&check->day, &o->until) > 0);
}

// The day the check is written with: its own, or for every format but CSV, which shows
// the log as it is, the day given for undated checks. False, with a word why, when the
// check is left out. A reconciliation keeps undated checks: they match by number.
static bool selected(struct log_check *check, const struct log_options *o, struct counts *n,
                     FILE *err, const struct reader *r)
{
    if (o->positive_pay)
        return true; // the run of Positive Pay places each check itself
    if (o->reconcile) {
        bool out = check->day.year != 0 && outside_dates(check, o);
        n->outside += out;
        return !out;
    }
    if (check->day.year == 0 && o->format != FORMAT_CSV)
        check->day = o->undated_as;
    bool filtered = o->since.year != 0 || o->until.year != 0;
    char why[160];
    if (check->day.year == 0 &&
        (filtered || o->format == FORMAT_QIF || o->format == FORMAT_LEDGER)) {
        snprintf(why, sizeof why, "check %s: the date \"%s\" names no day; skipped%s",
                 check->number, check->date_text,
                 o->format == FORMAT_CSV ? "" : " (--undated-as DATE gives it one)");
        warn(err, r, check->line, why);
        n->skipped++;
        return false;
    }
    if (outside_dates(check, o)) {
        n->outside++;
        return false;
    }
    return true;
}

// The ending of a counted word: "1 line", "2 lines".
static const char *plural(long count) { return count == 1 ? "" : "s"; }

static void say_counts(FILE *err, const struct counts *n, const struct log_options *o)
{
    fprintf(err, "veldran-log: %ld line%s read, %ld check%s %s", n->lines, plural(n->lines),
            n->written, plural(n->written),
            o->format == FORMAT_SUMMARY || o->reconcile ? "counted" : "written");
    if (n->outside > 0)
        fprintf(err, ", %ld outside the dates", n->outside);
    fprintf(err, ", %ld skipped\n", n->skipped);
}

static void read_log(struct reader *r, std::vector<log_entry> *entries, struct counts *n)
{
    size_t length = 0;
    while (next_line(r, &length)) {
        log_entry entry{};
        entry.check.line = ++n->lines;
        entry.damage = log_line_read(r->line, length, &entry.check);
        entries->push_back(entry);
    }
}

// A voided check that has no day of its own is booked on the day it was voided, in the
// QIF and the journal, where it keeps its number on record.
static void dated_by_void(struct log_check *check, int good, const struct void_book *book,
                          const struct log_options *o)
{
    if (check->day.year != 0 || (o->format != FORMAT_QIF && o->format != FORMAT_LEDGER) ||
        o->reconcile || o->positive_pay)
        return;
    int v = book->applied[static_cast<size_t>(good)];
    if (v >= 0)
        check->day = book->voids[static_cast<size_t>(v)].day;
}

// The checks to write, in log order, with the damaged lines and left-out checks told.
static void select_checks(const std::vector<log_entry> &entries, const struct log_options *o,
                          const struct void_book *book, struct counts *n, FILE *err,
                          const struct reader *r, std::vector<export_check> *checks)
{
    int good = 0;
    for (const log_entry &entry : entries) {
        if (entry.damage != nullptr) {
            char text[96];
            snprintf(text, sizeof text, "%s; skipped", entry.damage);
            warn(err, r, entry.check.line, text);
            n->skipped++;
            n->damaged = true;
            continue;
        }
        export_check c{entry.check, good, o->reconcile ? -1 : good};
        dated_by_void(&c.check, good++, book, o);
        if (selected(&c.check, o, n, err, r)) {
            n->written++;
            checks->push_back(c);
        }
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
            marks->voided.push_back(book->applied[static_cast<size_t>(c.good)] >= 0);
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
static bool read_voids(const struct log_options *o, struct void_book *book, struct counts *n,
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
                        const struct reader *r, struct counts *n)
{
    std::vector<export_check> checks;
    select_checks(entries, o, book, n, err, r, &checks); // tells the damaged lines
    struct pay_counts pay;
    int status = pay_run(out, err, good_checks(entries), book, o, r->name, &pay);
    fprintf(err, "veldran-log: %ld line%s read, %ld issue%s and %ld void%s written", n->lines,
            plural(n->lines), pay.issues, plural(pay.issues), pay.voids, plural(pay.voids));
    if (pay.outside > 0)
        fprintf(err, ", %ld check%s outside the dates", pay.outside, plural(pay.outside));
    fprintf(err, ", %ld undated, %ld skipped\n", pay.undated, n->skipped);
    return status == 2 ? 2 : status == 1 || n->damaged ? 1 : 0;
}

// The run over the log: read whole, its voids applied, then written as asked.
static int run_on_log(FILE *out, FILE *err, struct reader *r, const struct log_options *o,
                      const account_rules *rules, const struct statements *bank,
                      struct void_book *book, struct counts *n)
{
    std::vector<log_entry> entries;
    read_log(r, &entries, n);
    if (ferror(r->in) != 0) {
        fprintf(err, "veldran-log: cannot read %s to its end\n", r->name);
        return 2;
    }
    book->applied = voids_applied(good_checks(entries), book->voids, &book->spoiled);
    if (o->positive_pay)
        return positive_pay(out, err, entries, book, o, r, n);
    std::vector<export_check> checks;
    select_checks(entries, o, book, n, err, r, &checks);
    bool look = false;
    bool written = write_output(out, entries, checks, o, rules, bank, book, &look);
    int write_error = errno;
    say_counts(err, n, o);
    if (!written) {
        fprintf(err, "veldran-log: cannot write the output: %s\n", strerror(write_error));
        return 2;
    }
    return n->damaged || look ? 1 : 0;
}

int log_run(int argc, char **argv, FILE *in, FILE *out, FILE *err)
{
    static struct log_options o; // large, for its statements; one run at a time
    o = log_options{};
    char problem[256];
    if (!log_options_read(argc, argv, &o, problem, sizeof problem))
        return cli_refuse(err, &log_program, problem);
    if (o.help || o.version)
        return (o.help ? cli_help : cli_version)(out, &log_program) == 0 ? 0 : 2;
    if (o.void_number != nullptr)
        return void_check(&o, err);
    account_rules rules;
    struct statements bank;
    struct void_book book;
    struct counts n;
    if (!read_inputs(&o, in, err, &rules, &bank) || !read_voids(&o, &book, &n, err))
        return 2;
    bool standard_input = strcmp(o.file, "-") == 0;
    struct reader r {
        standard_input ? in : fopen(o.file, "rb"), standard_input ? "standard input" : o.file
    };
    if (r.in == nullptr) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", o.file, strerror(errno));
        return 2;
    }
    int status = run_on_log(out, err, &r, &o, &rules, &bank, &book, &n);
    free(r.line);
    if (!standard_input)
        fclose(r.in);
    return status;
}
