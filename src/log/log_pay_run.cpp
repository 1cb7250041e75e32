// log_pay_run.cpp — Positive Pay from the log and CHECK.VOID: a check goes in when its
// date is in the period; an undated check cannot be placed, so it is named and the run
// ends with status 1 (a bank would return it) unless --undated-as gives it a day. A void
// goes in when the day it was voided is in the period, with the check's date, amount and
// payee, or for a number that the log lacks (a spoiled blank) its own day and no amount.
#include "log_pay_run.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "log_layout.h"
#include "log_options_parse.h"
#include "log_positive_pay.h"

static bool in_period(const struct log_day *day, const struct log_options *o)
{
    return (o->since.year == 0 || day_compare(day, &o->since) >= 0) &&
           (o->until.year == 0 || day_compare(day, &o->until) <= 0);
}

static bool layout_of(const struct log_options *o, struct pay_layout *layout, FILE *err)
{
    if (o->layout == nullptr)
        return layout_read(default_layout, "the default layout", layout, err);
    FILE *f = fopen(o->layout, "rb");
    if (f == nullptr) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", o->layout, strerror(errno));
        return false;
    }
    std::string text;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 65536;)
        text.append(buffer, got);
    fclose(f);
    return layout_read(text.c_str(), o->layout, layout, err);
}

static pay_record record_of(bool is_void, const log_check &check, const struct log_day *day)
{
    return pay_record{is_void, check.number, *day, check.cents, check.payee};
}

static void issues(const std::vector<log_check> &log, const struct log_options *o,
                   const char *log_name, FILE *err, std::vector<pay_record> *records,
                   struct pay_counts *n)
{
    for (const log_check &check : log) {
        struct log_day day = check.day.year != 0 ? check.day : o->undated_as;
        if (day.year == 0) {
            fprintf(err,
                    "veldran-log: %s:%ld: check %s: the date \"%s\" names no day; a bank would "
                    "return it (--undated-as DATE gives it one)\n",
                    log_name, check.line, check.number, check.date_text);
            n->undated++;
        } else if (!in_period(&day, o)) {
            n->outside++;
        } else {
            records->push_back(record_of(false, check, &day));
            n->issues++;
        }
    }
}

static void voids(const std::vector<log_check> &log, const struct void_book *book,
                  const struct log_options *o, std::vector<pay_record> *records,
                  struct pay_counts *n)
{
    std::vector<int> check_of(book->voids.size(), -1);
    for (size_t i = 0; i < book->applied.size(); i++)
        if (book->applied[i] >= 0)
            check_of[static_cast<size_t>(book->applied[i])] = static_cast<int>(i);
    for (size_t v = 0; v < book->voids.size(); v++) {
        const log_void &voided = book->voids[v];
        if (!in_period(&voided.day, o))
            continue;
        log_check blank{}; // a spoiled blank: no payee, no amount
        snprintf(blank.number, sizeof blank.number, "%s", voided.number);
        const log_check &check = check_of[v] >= 0 ? log[static_cast<size_t>(check_of[v])] : blank;
        const struct log_day *day = check.day.year != 0 ? &check.day : &voided.day;
        records->push_back(record_of(true, check, day));
        n->voids++;
    }
}

int pay_run(FILE *out, FILE *err, const std::vector<log_check> &log, const struct void_book *book,
            const struct log_options *o, const char *log_name, struct pay_counts *n)
{
    struct pay_layout layout;
    if (!layout_of(o, &layout, err)) {
        fputs("veldran-log: nothing written\n", err);
        return 2;
    }
    std::vector<pay_record> records;
    issues(log, o, log_name, err, &records, n);
    voids(log, book, o, &records, n);
    struct log_day today {};
    option_date_read("today", &today);
    std::string lines;
    char problem[256];
    if (!positive_pay_lines(&layout, o->bank_account, records, &today, &lines, problem,
                            sizeof problem)) {
        fprintf(err, "veldran-log: %s: %s; nothing written\n",
                o->layout != nullptr ? o->layout : "the default layout", problem);
        return 2;
    }
    if (fwrite(lines.data(), 1, lines.size(), out) != lines.size() || fflush(out) != 0) {
        fprintf(err, "veldran-log: cannot write the output: %s\n", strerror(errno));
        return 2;
    }
    return n->undated > 0 ? 1 : 0;
}
