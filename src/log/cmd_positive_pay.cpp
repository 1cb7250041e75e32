// cmd_positive_pay.cpp — the Positive Pay command: the log read line by line, its damaged
// lines told, each check handed to the positive_pay room's file, which places it in the
// period itself and adds the voids of CHECK.VOID at the end; then the counts told.
#include "cmd_positive_pay.h"

#include <cstring>
#include <string>

#include "log_choose.h"
#include "log_today.h"
#include "pay_run.h"

int cmd_positive_pay(struct register_run *run)
{
    const struct log_options *o = run->o;
    std::string void_name = void_path_of(o->file);
    const struct pay_settings s {
        o->since, o->until, o->undated_as,
            log_today(), o->bank_account, o->layout, void_name.c_str()
    };
    struct pay_file file;
    if (!pay_begin(&file, &s, &run->book.voids, run->out, run->err)) {
        pay_close(&file);
        return 2;
    }
    struct run_counts *n = &run->counts;
    for (log_entry entry{}; log_read_entry(&run->reader, n, &entry);)
        if (!entry_damaged(entry, n, run->err, &run->reader) &&
            !pay_check(&file, &entry.check, &run->reader))
            break; // the file cannot be written: the run ends with 2
    if (ferror(run->reader.in) != 0) {
        pay_close(&file);
        return log_unread(run->err, &run->reader);
    }
    int status = pay_end(&file);
    if (status == 2)
        return 2; // said by the run: its counts are of records not written
    const struct pay_counts *pay = &file.n;
    fprintf(run->err, "veldran-log: %ld line%s read, %ld issue%s and %ld void%s written", n->lines,
            plural(n->lines), pay->issues, plural(pay->issues), pay->voids, plural(pay->voids));
    if (pay->outside > 0)
        fprintf(run->err, ", %ld check%s outside the dates", pay->outside, plural(pay->outside));
    fprintf(run->err, ", %ld undated, %ld skipped\n", pay->undated, n->skipped);
    return status == 1 || n->damaged ? 1 : 0;
}
