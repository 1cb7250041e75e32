// pay_run.cpp — Positive Pay from the log and CHECK.VOID, as the log is read: a check goes
// in when its date is in the period; an undated check cannot be placed, so it is named and
// the run ends with status 1 (a bank would return it) unless --undated-as gives it a day.
// A void goes in when the day it was voided is in the period, with the amount and payee of
// the last check of its number, or for a number that the log lacks (a spoiled blank) none.
// Records go straight to the output unless one may yet be refused or a header needs the
// totals: then to a temporary file, copied out once every record is made, so that a run
// refused writes nothing.
#include "pay_run.h"

#include <cerrno>
#include <cstring>

static bool in_period(const struct log_day *day, const struct pay_settings *s)
{
    return (s->since.year == 0 || day_compare(day, &s->since) >= 0) &&
           (s->until.year == 0 || day_compare(day, &s->until) <= 0);
}

static const char *layout_name(const struct pay_settings *s)
{
    return s->layout != nullptr ? s->layout : "the default layout";
}

static bool layout_of(const struct pay_settings *s, struct pay_layout *layout, FILE *err)
{
    if (s->layout == nullptr)
        return layout_read(default_layout, layout_name(s), layout, err);
    FILE *f = fopen(s->layout, "rb");
    if (f == nullptr) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", s->layout, strerror(errno));
        return false;
    }
    std::string text;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 65536;)
        text.append(buffer, got);
    fclose(f);
    return layout_read(text.c_str(), s->layout, layout, err);
}

// A header or trailer is made after the records; a number or an amount with a width may be
// refused at any record.
static bool needs_spool(const struct pay_layout *l)
{
    for (int k = 0; k < PAY_SUMMARY_RECORDS; k++)
        if (!l->header[k].empty() || !l->trailer[k].empty())
            return true;
    for (const pay_field &f : l->fields)
        if ((f.value == PAY_NUMBER || f.value == PAY_AMOUNT) && f.width > 0)
            return true;
    return false;
}

// An issue and a void made once before the log is read: what every record has alike (the
// account, a flag, a date form too long for its field) stops the run before a line is out.
static bool probe(struct pay_file *f, bool voids)
{
    std::string line;
    bool cut = false;
    struct pay_record r = {false, "1", f->s->today, f->s->today, 0, ""};
    if (!pay_record_line(&f->layout, &r, f->s->bank_account, &line, &cut, f->problem,
                         sizeof f->problem))
        return false;
    r.is_void = true;
    return !voids || pay_record_line(&f->layout, &r, f->s->bank_account, &line, &cut, f->problem,
                                     sizeof f->problem);
}

// Why nothing is written, told: false, for the status 2.
static bool refuse(FILE *err, const char *what, const char *why)
{
    fprintf(err, "veldran-log: %s: %s; nothing written\n", what, why);
    return false;
}

bool pay_begin(struct pay_file *f, const struct pay_settings *s, const std::vector<log_void> *voids,
               FILE *out, FILE *err)
{
    f->s = s;
    f->voids = voids;
    f->out = out;
    f->err = err;
    if (!layout_of(s, &f->layout, err)) {
        fputs("veldran-log: nothing written\n", err);
        return false;
    }
    bool to_void = false;
    for (size_t k = 0; k < voids->size(); k++) {
        to_void = to_void || in_period(&(*voids)[k].day, s);
        f->voided.emplace((*voids)[k].number,
                          pay_voided{static_cast<int>(k), false, {}}); // the first stays
    }
    if (to_void && !layout_tells_voids(&f->layout))
        return refuse(err, layout_name(s),
                      "the layout cannot tell a void from an issue: add a type field");
    if (!probe(f, to_void))
        return refuse(err, layout_name(s), f->problem);
    if (needs_spool(&f->layout) && (f->spool = tmpfile()) == nullptr)
        return refuse(err, "cannot make a temporary file", strerror(errno));
    return true;
}

static int field_width(const struct pay_layout *l, enum pay_value value)
{
    for (const pay_field &f : l->fields)
        if (f.value == value)
            return f.width;
    return 0;
}

// The record made and written, counted and added to the totals; false when it does not
// fit or cannot be written.
static bool put(struct pay_file *f, const struct pay_record *r)
{
    f->line.clear();
    bool cut = false;
    if (!pay_record_line(&f->layout, r, f->s->bank_account, &f->line, &cut, f->problem,
                         sizeof f->problem)) {
        f->refused = true;
        return false;
    }
    if (cut)
        fprintf(f->err, "veldran-log: check %s: the payee \"%s\" is cut to its %d columns\n",
                r->number, r->payee, field_width(&f->layout, PAY_PAYEE));
    (r->is_void ? f->n.voids : f->n.issues)++;
    if (!r->is_void || f->layout.totals_all) {
        unsigned long value = 0;
        f->totals.count++;
        f->totals.cents += r->cents;
        if (number_figures(r->number, &value))
            f->totals.numbers += static_cast<int64_t>(value);
        else if (f->not_figures[0] == '\0')
            snprintf(f->not_figures, sizeof f->not_figures, "%s", r->number);
    }
    FILE *to = f->spool != nullptr ? f->spool : f->out;
    if (fwrite(f->line.data(), 1, f->line.size(), to) != f->line.size()) {
        f->write_error = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

static void repeated(struct pay_file *f, const char *where, long line, const char *number,
                     const char *kind)
{
    char text[256];
    snprintf(text, sizeof text,
             "veldran-log: %s:%ld: check %s: a second %s record of this number in the file\n",
             where, line, number, kind);
    f->repeated.emplace_back(text);
}

bool pay_check(struct pay_file *f, const struct log_check *check, const struct log_reader *r)
{
    if (f->refused || f->write_error != 0)
        return false;
    if (!f->voided.empty()) {
        auto found = f->voided.find(check->number);
        if (found != f->voided.end())
            found->second.seen = true, found->second.check = *check;
    }
    struct log_day day = check->day.year != 0 ? check->day : f->s->undated_as;
    if (day.year == 0) {
        fprintf(f->err,
                "veldran-log: %s:%ld: check %s: the date \"%s\" names no day; a bank would "
                "return it (--undated-as DATE gives it one)\n",
                r->name, check->line, check->number, check->date_text);
        f->n.undated++;
        return true;
    }
    if (!in_period(&day, f->s)) {
        f->n.outside++;
        return true;
    }
    if (number_met(&f->issued, check->number))
        repeated(f, r->name, check->line, check->number, "issue");
    struct pay_record record = {false, check->number, day, {}, check->cents, check->payee};
    return put(f, &record);
}

// The void records, in the order of CHECK.VOID.
static void put_voids(struct pay_file *f)
{
    const struct pay_settings *s = f->s;
    bool own_field = layout_has(&f->layout, PAY_VOID_DATE);
    for (size_t k = 0; k < f->voids->size(); k++) {
        const log_void &v = (*f->voids)[k];
        if (!in_period(&v.day, s))
            continue;
        const pay_voided &kept = f->voided.at(v.number);
        log_check blank{}; // a spoiled blank: no payee, no amount
        const log_check &check =
            kept.first == static_cast<int>(k) && kept.seen ? kept.check : blank;
        struct log_day issued = check.day.year != 0       ? check.day
                                : s->undated_as.year != 0 ? s->undated_as
                                                          : v.day;
        struct log_day day = f->layout.void_day == PAY_DAY_VOIDED  ? v.day
                             : f->layout.void_day == PAY_DAY_TODAY ? s->today
                                                                   : issued;
        if (number_met(&f->cancelled, v.number))
            repeated(f, s->void_name, v.line, v.number, "void");
        struct pay_record record = {true, v.number,    own_field ? issued : day,
                                    day,  check.cents, check.payee};
        if (!put(f, &record))
            return;
    }
}

// The header and trailer records into *head and *tail; false when one does not fit.
static bool summaries(struct pay_file *f, std::string *head, std::string *tail)
{
    const struct pay_layout *l = &f->layout;
    f->totals.records = f->n.issues + f->n.voids;
    for (int k = 0; k < PAY_SUMMARY_RECORDS; k++)
        f->totals.records += !l->header[k].empty() + !l->trailer[k].empty();
    for (int k = 0; k < PAY_SUMMARY_RECORDS; k++)
        for (auto [fields, into] : {std::pair{&l->header[k], head}, {&l->trailer[k], tail}})
            if (!fields->empty() &&
                !pay_summary_line(l, *fields, &f->totals, f->s->bank_account, &f->s->today, into,
                                  f->problem, sizeof f->problem))
                return false;
    return true;
}

// The header, the records kept aside and the trailer, to the output.
static bool copy_out(struct pay_file *f, const std::string &head, const std::string &tail)
{
    FILE *out = f->out;
    if (fwrite(head.data(), 1, head.size(), out) != head.size())
        return false;
    if (fflush(f->spool) != 0 || fseek(f->spool, 0, SEEK_SET) != 0)
        return false;
    char buffer[1 << 16];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, f->spool)) > 0;)
        if (fwrite(buffer, 1, got, out) != got)
            return false;
    return ferror(f->spool) == 0 && fwrite(tail.data(), 1, tail.size(), out) == tail.size();
}

static int file_out(struct pay_file *f)
{
    std::string head, tail;
    const char *name = layout_name(f->s);
    if (f->refused || !summaries(f, &head, &tail)) {
        refuse(f->err, name, f->problem);
        return 2;
    }
    if (f->not_figures[0] != '\0' && layout_has(&f->layout, PAY_NUMBERS)) {
        char why[128];
        snprintf(why, sizeof why, "the layout sums the check numbers, and %s is not figures",
                 f->not_figures);
        refuse(f->err, name, why);
        return 2;
    }
    errno = 0;
    if (f->write_error == 0 && f->spool != nullptr && !copy_out(f, head, tail))
        f->write_error = errno != 0 ? errno : EIO;
    if (f->write_error == 0 && (fflush(f->out) != 0 || ferror(f->out) != 0))
        f->write_error = errno != 0 ? errno : EIO;
    if (f->write_error != 0) {
        fprintf(f->err, "veldran-log: cannot write the output: %s\n", strerror(f->write_error));
        return 2;
    }
    return 0;
}

int pay_end(struct pay_file *f)
{
    if (!f->refused && f->write_error == 0)
        put_voids(f);
    int status = file_out(f);
    if (status == 0)
        for (const std::string &told : f->repeated)
            fputs(told.c_str(), f->err);
    pay_close(f);
    return status != 0 ? status : f->n.undated > 0 || !f->repeated.empty() ? 1 : 0;
}

void pay_close(struct pay_file *f)
{
    if (f->spool != nullptr)
        fclose(f->spool);
    f->spool = nullptr;
    numbers_free(&f->issued);
    numbers_free(&f->cancelled);
}
