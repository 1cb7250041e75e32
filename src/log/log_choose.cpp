// log_choose.cpp — the checks of a run chosen: their days for the format asked for and the
// dates that leave them out, and at the end the count of lines read, checks written and
// lines skipped. Nothing is left out without a word on the standard error.
#include "log_choose.h"

#include <cstring>

static bool outside_dates(const struct log_check *check, const struct log_options *o)
{
    return (o->since.year != 0 && day_compare(&check->day, &o->since) < 0) ||
           (o->until.year != 0 && day_compare(&check->day, &o->until) > 0);
}

// The day the check is written with: its own, or for every format but CSV, which shows
// the log as it is, the day given for undated checks. False, with a word why, when the
// check is left out. A reconciliation keeps undated checks: they match by number.
static bool selected(struct log_check *check, const struct log_options *o, struct run_counts *n,
                     FILE *err, const struct log_reader *r)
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
        log_warn(err, r, check->line, why);
        n->skipped++;
        return false;
    }
    if (outside_dates(check, o)) {
        n->outside++;
        return false;
    }
    return true;
}

const char *plural(long count) { return count == 1 ? "" : "s"; }

static void say_counts(FILE *err, const struct run_counts *n, const struct log_options *o)
{
    fprintf(err, "veldran-log: %ld line%s read, %ld check%s %s", n->lines, plural(n->lines),
            n->written, plural(n->written),
            o->format == FORMAT_SUMMARY || o->reconcile ? "counted" : "written");
    if (n->outside > 0)
        fprintf(err, ", %ld outside the dates", n->outside);
    fprintf(err, ", %ld skipped\n", n->skipped);
}

// True for a check to write; one left out is told. A voided check that has no day of its
// own is booked on the day it was voided, in the QIF and the journal, where it keeps its
// number on record.
bool check_chosen(export_check *c, const struct void_book *book, const struct log_options *o,
                  struct run_counts *n, FILE *err, const struct log_reader *r)
{
    if (c->check.day.year == 0 && (o->format == FORMAT_QIF || o->format == FORMAT_LEDGER) &&
        !o->reconcile && !o->positive_pay && c->voided >= 0)
        c->check.day = book->voids[static_cast<size_t>(c->voided)].day;
    if (!selected(&c->check, o, n, err, r))
        return false;
    n->written++;
    return true;
}

int log_unread(FILE *err, const struct log_reader *r)
{
    fprintf(err, "veldran-log: cannot read %s to its end\n", r->name);
    return 2;
}

int run_finish(FILE *err, const struct run_counts *n, const struct log_options *o, bool written,
               int write_error, bool look)
{
    if (!written) { // the counts would say written what may not be
        fprintf(err, "veldran-log: cannot write the output: %s\n", strerror(write_error));
        return 2;
    }
    say_counts(err, n, o);
    return n->damaged || look ? 1 : 0;
}

struct export_settings export_settings_of(const struct log_options *o)
{
    return export_settings{o->format, o->account, o->expense};
}
