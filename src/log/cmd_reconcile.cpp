// cmd_reconcile.cpp — the reconcile command: the log read whole and kept once, matched as a
// whole against the statements (a check matched against part of the log could take the
// payment of a check left out), and the report written, for a person or as CSV when a
// format is asked for, of the checks that the dates choose.
#include "cmd_reconcile.h"

#include <cerrno>

#include "log_choose.h"
#include "reconcile_match.h"
#include "reconcile_report.h"

int cmd_reconcile(struct register_run *run)
{
    struct kept_log kept;
    if (!run_read_checks(run, &kept))
        return 2;
    std::vector<char> chosen; // counted; the report shows by the dates itself
    run_choose(run, &kept, &chosen);
    const std::vector<log_check> &log = kept.checks;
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
