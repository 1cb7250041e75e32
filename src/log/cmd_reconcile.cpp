// cmd_reconcile.cpp — the reconcile command: the log read whole, its checks chosen by the
// dates (undated ones kept: they match by number), matched against the statements, and
// the report written for a person, or as CSV when a format is asked for.
#include "cmd_reconcile.h"

#include <cerrno>

#include "log_choose.h"
#include "reconcile_match.h"
#include "reconcile_report.h"

int cmd_reconcile(struct register_run *run)
{
    std::vector<log_entry> entries;
    if (!run_read_log(run, &entries))
        return 2;
    std::vector<export_check> checks;
    select_checks(run, entries, &checks);
    std::vector<log_check> log;
    struct void_marks marks;
    for (const export_check &c : checks) {
        log.push_back(c.check);
        marks.voided.push_back(c.voided >= 0);
    }
    spoiled_keys(&run->book, &marks.spoiled);
    struct reconciliation result;
    reconcile(log, &run->bank, &marks, &result);
    int written = run->o->format_given ? report_csv(run->out, log, &run->bank, &result)
                                       : report_write(run->out, log, &run->bank, &result);
    bool ok = written >= 0 && fflush(run->out) == 0 && !ferror(run->out);
    return run_finish(run->err, &run->counts, run->o, ok, errno, needs_a_look(&result));
}
