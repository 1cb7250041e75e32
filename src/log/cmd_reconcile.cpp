// cmd_reconcile.cpp — the reconcile command: the log read whole and held once, compactly
// (log_held), matched as a whole against the statements (a check matched against part of
// the log could take the payment of a check left out), and the report written, for a person
// or as CSV when a format is asked for, of the checks that the dates choose.
#include "cmd_reconcile.h"

#include <cerrno>

#include <sys/stat.h>

#include "log_choose.h"
#include "reconcile_match.h"
#include "reconcile_report.h"
#include "register_run.h"

namespace {

// A damaged line, told once the log is read, where a check would be counted.
struct damaged_line {
    long line;
    const char *damage;
};

} // namespace

// Room for every check that a log file of its size can hold, so that none is moved as
// they come; a log on a pipe gets its room as it grows.
static void make_room(FILE *in, struct held_log *log)
{
    struct stat file;
    if (fstat(fileno(in), &file) == 0 && S_ISREG(file.st_mode))
        held_room(log, static_cast<size_t>(file.st_size) / (LOG_AMOUNT_AT + LOG_AMOUNT_WIDTH) + 1);
}

// Each check counted as the dates choose it (a reconciliation tells none left out) and held;
// the damaged lines told after, in their order, as when the log is read whole.
static bool read_held(struct register_run *run, struct held_log *log, void_places *places)
{
    make_room(run->reader.in, log);
    std::vector<damaged_line> damaged;
    for (log_entry entry{}; log_read_entry(&run->reader, &run->counts, &entry);) {
        if (entry.damage != nullptr) {
            damaged.push_back(damaged_line{entry.check.line, entry.damage});
            continue;
        }
        int k = static_cast<int>(log->checks.size());
        void_seen(places, entry.check.number, k);
        export_check c{entry.check, -1, k, {}}; // its void does not choose it
        check_chosen(&c, &run->book, run->o, &run->counts, run->err, &run->reader);
        held_add(log, &entry.check);
    }
    if (ferror(run->reader.in) != 0) {
        log_unread(run->err, &run->reader);
        return false;
    }
    for (const damaged_line &d : damaged) {
        log_entry entry{};
        entry.check.line = d.line;
        entry.damage = d.damage;
        entry_damaged(entry, &run->counts, run->err, &run->reader);
    }
    return true;
}

// A void applies to the last check of its number; one that applies to none is a spoiled
// blank's.
static void apply_voids(struct register_run *run, struct held_log *log, void_places *places)
{
    for (size_t k = 0; k < log->checks.size(); k++)
        log->checks[k].voided = void_at(*places, held_number(log, k), static_cast<long>(k)) >= 0;
    run->book.spoiled = voids_spoiled(*places, run->book.voids);
}

int cmd_reconcile(struct register_run *run)
{
    struct held_log log;
    void_places places = void_places_of(run->book.voids);
    if (!read_held(run, &log, &places))
        return 2;
    apply_voids(run, &log, &places);
    std::vector<std::string> spoiled;
    spoiled_keys(&run->book, &spoiled);
    struct reconciliation result;
    reconcile(&log, &run->bank, &spoiled, &result);
    reconcile_show(&result, &log, &run->bank, &run->o->since, &run->o->until);
    int written = run->o->format_given ? report_csv(run->out, &log, &run->bank, &result)
                                       : report_write(run->out, &log, &run->bank, &result);
    bool ok = written >= 0 && fflush(run->out) == 0 && !ferror(run->out);
    return run_finish(run->err, &run->counts, run->o, ok, errno, needs_a_look(&result));
}
