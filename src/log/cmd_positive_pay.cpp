// cmd_positive_pay.cpp — the Positive Pay command: the log read whole, its damaged lines
// told, and the run of the positive_pay room over its checks and CHECK.VOID, which places
// each check in the period itself; then the counts told.
#include "cmd_positive_pay.h"

#include "log_choose.h"
#include "log_today.h"
#include "pay_run.h"

int cmd_positive_pay(struct register_run *run)
{
    std::vector<log_entry> entries;
    if (!run_read_log(run, &entries))
        return 2;
    std::vector<export_check> checks;
    select_checks(run, entries, &checks); // tells the damaged lines
    const struct log_options *o = run->o;
    const struct pay_settings s {
        o->since, o->until, o->undated_as, log_today(), o->bank_account, o->layout
    };
    struct pay_counts pay;
    int status =
        pay_run(run->out, run->err, good_checks(entries), &run->book, &s, run->reader.name, &pay);
    if (status == 2)
        return 2; // said by the run: its counts are of records not written
    const struct run_counts *n = &run->counts;
    fprintf(run->err, "veldran-log: %ld line%s read, %ld issue%s and %ld void%s written", n->lines,
            plural(n->lines), pay.issues, plural(pay.issues), pay.voids, plural(pay.voids));
    if (pay.outside > 0)
        fprintf(run->err, ", %ld check%s outside the dates", pay.outside, plural(pay.outside));
    fprintf(run->err, ", %ld undated, %ld skipped\n", pay.undated, n->skipped);
    return status == 2 ? 2 : status == 1 || n->damaged ? 1 : 0;
}
