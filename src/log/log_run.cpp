// log_run.cpp — the register's run: every line of the log read and told apart as a check
// or a damaged line, the checks selected by their dates and written, and at the end the
// count of lines read, checks written and lines skipped on the standard error. Nothing is
// left out without a word on the standard error.
#include "log_run.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "log_formats.h"
#include "log_options.h"
#include "log_summary.h"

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

// The day the check is written with: its own, or for every format but CSV, which shows
// the log as it is, the day given for undated checks. False, with a word why, when the
// check is left out.
static bool selected(struct log_check *check, const struct log_options *o, struct counts *n,
                     FILE *err, const struct reader *r)
{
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
    if ((o->since.year != 0 && day_compare(&check->day, &o->since) < 0) ||
        (o->until.year != 0 && day_compare(&check->day, &o->until) > 0)) {
        n->outside++;
        return false;
    }
    return true;
}

static int write_check(FILE *out, const struct log_check *check, const struct log_options *o,
                       struct log_summary *summary)
{
    switch (o->format) {
    case FORMAT_CSV: return csv_check(out, check);
    case FORMAT_QIF: return qif_check(out, check);
    case FORMAT_LEDGER: return ledger_check(out, check, o->account, o->expense);
    case FORMAT_SUMMARY: summary_add(summary, check); return 0;
    }
    return 0;
}

static void say_counts(FILE *err, const struct counts *n, const struct log_options *o)
{
    fprintf(err, "veldran-log: %ld lines read, %ld checks %s", n->lines, n->written,
            o->format == FORMAT_SUMMARY ? "counted" : "written");
    if (n->outside > 0)
        fprintf(err, ", %ld outside the dates", n->outside);
    fprintf(err, ", %ld skipped\n", n->skipped);
}

// Reads the whole log into out; false when writing failed.
static bool convert(struct reader *r, FILE *out, FILE *err, const struct log_options *o,
                    struct counts *n)
{
    struct log_summary summary;
    bool written = true;
    if (o->format == FORMAT_CSV)
        written = csv_header(out) >= 0;
    if (o->format == FORMAT_QIF)
        written = qif_header(out) >= 0;
    size_t length = 0;
    while (written && next_line(r, &length)) {
        struct log_check check {};
        check.line = ++n->lines;
        const char *why = log_line_read(r->line, length, &check);
        if (why != nullptr) {
            char text[96];
            snprintf(text, sizeof text, "%s; skipped", why);
            warn(err, r, check.line, text);
            n->skipped++;
            n->damaged = true;
        } else if (selected(&check, o, n, err, r)) {
            written = write_check(out, &check, o, &summary) >= 0;
            n->written++;
        }
    }
    if (written && o->format == FORMAT_SUMMARY)
        written = summary_write(out, &summary) >= 0;
    return written && fflush(out) == 0 && !ferror(out);
}

int log_run(int argc, char **argv, FILE *in, FILE *out, FILE *err)
{
    struct log_options o;
    char problem[256];
    const char *wrong = log_options_read(argc, argv, &o, problem, sizeof problem);
    if (wrong != nullptr) {
        fprintf(err, "veldran-log: %s %s\nTry 'veldran-log --help'.\n", problem, wrong);
        return 2;
    }
    if (o.help) {
        fputs(log_usage, out);
        return fflush(out) == 0 ? 0 : 2;
    }
    bool standard_input = strcmp(o.file, "-") == 0;
    struct reader r {
        standard_input ? in : fopen(o.file, "rb"), standard_input ? "standard input" : o.file
    };
    if (r.in == nullptr) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", o.file, strerror(errno));
        return 2;
    }
    struct counts n;
    bool written = convert(&r, out, err, &o, &n);
    int write_error = errno; // before closing the log can change it
    bool read_failed = ferror(r.in) != 0;
    free(r.line);
    if (!standard_input)
        fclose(r.in);
    say_counts(err, &n, &o);
    if (read_failed) {
        fprintf(err, "veldran-log: cannot read %s to its end\n", r.name);
        return 2;
    }
    if (!written) {
        fprintf(err, "veldran-log: cannot write the output: %s\n", strerror(write_error));
        return 2;
    }
    return n.damaged ? 1 : 0;
}
