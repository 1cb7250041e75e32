// cmd_export.cpp — the export command: written as the log is read (cmd_export_stream.cpp)
// unless a statement marks the cleared checks, which needs every check at once; then the
// log is read whole and kept once, matched as a whole against the statements, so that the
// dates and the format asked for change no mark, and written.
#include "cmd_export.h"

#include <cerrno>
#include <cstring>

#include "cmd_export_stream.h"
#include "log_choose.h"
#include "log_text.h"
#include "reconcile_match.h"

// What the statements say of each check of the log: the day the bank posted it and what
// it paid, for a check cleared and for a voided one that the bank paid all the same (the
// first payment); and of each spoiled blank that the bank paid.
struct bank_marks {
    std::vector<bank_mark> checks, blanks;
};

static void mark_blank(const bank_check &paid, const std::vector<export_check> &blanks,
                       struct bank_marks *marks)
{
    char key[48], blank[48];
    number_key(paid.number, key, sizeof key);
    for (size_t k = 0; k < blanks.size(); k++) {
        number_key(blanks[k].check.number, blank, sizeof blank);
        if (strcmp(key, blank) == 0 && marks->blanks[k].posted.year == 0)
            marks->blanks[k] = bank_mark{paid.posted, paid.cents};
    }
}

static struct bank_marks marks_of(const struct register_run *run, const std::vector<log_check> &log,
                                  const std::vector<export_check> &blanks)
{
    struct void_marks voids;
    for (int v : run->book.applied)
        voids.voided.push_back(v >= 0);
    spoiled_keys(&run->book, &voids.spoiled);
    struct reconciliation result;
    reconcile(log, &run->bank, &voids, &result);
    struct bank_marks marks {
        std::vector<bank_mark>(log.size(), bank_mark{}), std::vector<bank_mark>(blanks.size(),
                                                                                bank_mark{})
    };
    for (size_t k = 0; k < log.size(); k++) {
        int b = result.cleared_by[k];
        if (b >= 0)
            marks.checks[k] = bank_mark{run->bank.checks[static_cast<size_t>(b)].posted,
                                        run->bank.checks[static_cast<size_t>(b)].cents};
    }
    for (const match_row &row : result.rows) { // in posted order within the group
        if (row.group != GROUP_VOIDED_CLEARED)
            continue;
        const bank_check &paid = run->bank.checks[static_cast<size_t>(row.bank)];
        if (row.check < 0)
            mark_blank(paid, blanks, &marks);
        else if (marks.checks[static_cast<size_t>(row.check)].posted.year == 0)
            marks.checks[static_cast<size_t>(row.check)] = bank_mark{paid.posted, paid.cents};
    }
    return marks;
}

// The export of a log kept whole, each check with the statements' marks.
static int marked_export(struct register_run *run, const struct kept_log *kept)
{
    const std::vector<log_check> &log = kept->checks;
    const struct export_settings s = export_settings_of(run->o);
    std::vector<export_check> blanks = spoiled_blanks(&run->book);
    struct bank_marks marks = marks_of(run, log, blanks);
    for (size_t k = 0; k < blanks.size(); k++)
        blanks[k].cleared = marks.blanks[k];
    std::vector<char> chosen;
    run_choose(run, kept, &chosen);
    struct journal_names names = journal_names_of(&s);
    for (size_t k = 0; k < log.size() && s.format == FORMAT_LEDGER; k++)
        if (chosen[k])
            export_names(&names, export_check{log[k], -1, -1, {}}, &s, &run->rules);
    export_end_names(&names, blanks, &s, &run->rules, &run->book);
    struct log_summary summary;
    struct run_counts quiet; // each check was told and counted by run_choose
    int written = export_header(run->out, &names, &s);
    for (size_t k = 0; k < log.size() && written >= 0; k++) {
        if (!chosen[k])
            continue;
        export_check c{log[k], run->book.applied[k], static_cast<int>(k), marks.checks[k]};
        check_chosen(&c, &run->book, run->o, &quiet, nullptr, &run->reader); // its day
        written = export_one(run->out, c, &s, &run->rules, &run->book, &summary);
    }
    return written >= 0 ? export_end(run->out, blanks, &s, &run->rules, &run->book, &summary)
                        : written;
}

int cmd_export(struct register_run *run)
{
    if (export_streams(run))
        return stream_export(run);
    int written = 0;
    if (run->o->statement_count > 0) {
        struct kept_log kept;
        if (!run_read_checks(run, &kept))
            return 2;
        written = marked_export(run, &kept);
    } else {
        std::vector<log_entry> entries;
        if (!run_read_log(run, &entries))
            return 2;
        std::vector<export_check> checks;
        select_checks(run, entries, &checks);
        const struct export_settings s = export_settings_of(run->o);
        written = export_write(run->out, checks, &s, &run->rules, &run->book);
    }
    bool ok = written >= 0 && fflush(run->out) == 0 && !ferror(run->out);
    return run_finish(run->err, &run->counts, run->o, ok, errno, false);
}
