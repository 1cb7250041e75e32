// cmd_reconcile.cpp — the reconcile command: the log read whole and kept once, matched as a
// whole against the statements (a check matched against part of the log could take the
// payment of a check left out), and the report written, for a person or as CSV when a
// format is asked for, of the checks that the dates choose.
#include "cmd_reconcile.h"

#include <cerrno>

#include "log_choose.h"
#include "reconcile_match.h"
#include "reconcile_report.h"

// Counts the checks that the dates choose, as every command counts them.
static void count_chosen(struct register_run *run, const std::vector<log_check> &log)
{
    for (size_t k = 0; k < log.size(); k++) {
        export_check c;
        run_chosen(run, log, k, &c);
    }
}

int cmd_reconcile(struct register_run *run)
{
    std::vector<log_check> log;
    if (!run_read_checks(run, &log))
        return 2;
    count_chosen(run, log);
    struct void_marks marks;
    marks.voided.reserve(log.size());
    for (int v : run->book.applied)
        marks.voided.push_back(v >= 0);
    spoiled_keys(&run->book, &marks.spoiled);
    struct reconciliation result;
    reconcile(log, &run->bank, &marks, &result);
    reconcile_show(&result, log, &run->bank, &run->o->since, &run->o->until);
    int written = run->o->format_given ? report_csv(run->out, log, &run->bank, &result)
                                       : report_write(run->out, log, &run->bank, &result);
    bool ok = written >= 0 && fflush(run->out) == 0 && !ferror(run->out);
    return run_finish(run->err, &run->counts, run->o, ok, errno, needs_a_look(&result));
}
