// pay_run.cpp — Positive Pay from the log and CHECK.VOID: a check goes in when its
// date is in the period; an undated check cannot be placed, so it is named and the run
// ends with status 1 (a bank would return it) unless --undated-as gives it a day. A void
// goes in when the day it was voided is in the period, with the check's date, amount and
// payee, or for a number that the log lacks (a spoiled blank) its own day and no amount.
#include "pay_run.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "pay_layout.h"
#include "pay_records.h"

static bool in_period(const struct log_day *day, const struct pay_settings *s)
{
    return (s->since.year == 0 || day_compare(day, &s->since) >= 0) &&
           (s->until.year == 0 || day_compare(day, &s->until) <= 0);
}

static bool layout_of(const struct pay_settings *s, struct pay_layout *layout, FILE *err)
{
    if (s->layout == nullptr)
        return layout_read(default_layout, "the default layout", layout, err);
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

static pay_record record_of(bool is_void, const log_check &check, const struct log_day *day)
{
    return pay_record{is_void, check.number, *day, check.cents, check.payee};
}

static void issues(const std::vector<log_check> &log, const struct pay_settings *s,
                   const char *log_name, FILE *err, std::vector<pay_record> *records,
                   struct pay_counts *n)
{
    for (const log_check &check : log) {
        struct log_day day = check.day.year != 0 ? check.day : s->undated_as;
        if (day.year == 0) {
            fprintf(err,
                    "veldran-log: %s:%ld: check %s: the date \"%s\" names no day; a bank would "
                    "return it (--undated-as DATE gives it one)\n",
                    log_name, check.line, check.number, check.date_text);
            n->undated++;
        } else if (!in_period(&day, s)) {
            n->outside++;
        } else {
            records->push_back(record_of(false, check, &day));
            n->issues++;
        }
    }
}

static void voids(const std::vector<log_check> &log, const struct void_book *book,
                  const struct pay_settings *s, std::vector<pay_record> *records,
                  struct pay_counts *n)
{
    std::vector<int> check_of(book->voids.size(), -1);
    for (size_t i = 0; i < book->applied.size(); i++)
        if (book->applied[i] >= 0)
            check_of[static_cast<size_t>(book->applied[i])] = static_cast<int>(i);
    for (size_t v = 0; v < book->voids.size(); v++) {
        const log_void &voided = book->voids[v];
        if (!in_period(&voided.day, s))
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
            const struct pay_settings *s, const char *log_name, struct pay_counts *n)
{
    struct pay_layout layout;
    if (!layout_of(s, &layout, err)) {
        fputs("veldran-log: nothing written\n", err);
        return 2;
    }
    std::vector<pay_record> records;
    issues(log, s, log_name, err, &records, n);
    voids(log, book, s, &records, n);
    std::string lines;
    char problem[256];
    if (!positive_pay_lines(&layout, s->bank_account, records, &s->today, &lines, problem,
                            sizeof problem)) {
        fprintf(err, "veldran-log: %s: %s; nothing written\n",
                s->layout != nullptr ? s->layout : "the default layout", problem);
        return 2;
    }
    if (fwrite(lines.data(), 1, lines.size(), out) != lines.size() || fflush(out) != 0) {
        fprintf(err, "veldran-log: cannot write the output: %s\n", strerror(errno));
        return 2;
    }
    return n->undated > 0 ? 1 : 0;
}
