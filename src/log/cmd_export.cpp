// cmd_export.cpp — the export command: written as the log is read (cmd_export_stream.cpp)
// unless a statement marks the cleared checks, which needs every check at once; then the
// log is read whole, matched against the statements as the log holds it, so that the
// dates and the format asked for change no mark, and written.
#include "cmd_export.h"

#include <cerrno>

#include "cmd_export_stream.h"
#include "log_choose.h"
#include "reconcile_match.h"

// Each check that a statement cleared marked with the day the bank posted it.
static void mark_cleared(const struct register_run *run, const std::vector<log_entry> &entries,
                         std::vector<export_check> *checks)
{
    struct void_marks marks;
    spoiled_keys(&run->book, &marks.spoiled);
    struct reconciliation result;
    reconcile(good_checks(entries), &run->bank, &marks, &result);
    for (export_check &c : *checks) {
        int b = c.matched >= 0 ? result.cleared_by[static_cast<size_t>(c.matched)] : -1;
        if (b >= 0)
            c.cleared = run->bank.checks[static_cast<size_t>(b)].posted;
    }
}

int cmd_export(struct register_run *run)
{
    if (export_streams(run))
        return stream_export(run);
    std::vector<log_entry> entries;
    if (!run_read_log(run, &entries))
        return 2;
    std::vector<export_check> checks;
    select_checks(run, entries, &checks);
    if (run->o->statement_count > 0)
        mark_cleared(run, entries, &checks);
    const struct export_settings s = export_settings_of(run->o);
    int written = export_write(run->out, checks, &s, &run->rules, &run->book);
    bool ok = written >= 0 && fflush(run->out) == 0 && !ferror(run->out);
    return run_finish(run->err, &run->counts, run->o, ok, errno, false);
}
