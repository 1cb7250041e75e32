// log_run.cpp — the register's run: the command line read, then the command it names run
// over one run record: a void, a reconciliation, Positive Pay, or else an export. Each
// command but the void reads the payee rules, the bank's statements and CHECK.VOID first.
#include "log_run.h"

#include "cmd_export.h"
#include "cmd_positive_pay.h"
#include "cmd_reconcile.h"
#include "cmd_void.h"

// The end of a run that stops before it writes: no counts, for there is nothing to count.
static int nothing_written(FILE *err)
{
    fputs("veldran-log: nothing written\n", err);
    return 2;
}

static int run_command(struct register_run *run)
{
    if (run->o->void_number != nullptr)
        return cmd_void(run);
    if (!run_open(run)) {
        run_close(run);
        return nothing_written(run->err);
    }
    int status = run->o->reconcile      ? cmd_reconcile(run)
                 : run->o->positive_pay ? cmd_positive_pay(run)
                                        : cmd_export(run);
    run_close(run);
    return status;
}

int log_run(int argc, char **argv, FILE *in, FILE *out, FILE *err)
{
    static struct log_options o; // large, for its statements; one run at a time
    o = log_options{};
    int parsed = log_options_read(argc, argv, &o, out, err);
    if (parsed != CLI_RUN)
        return parsed;
    struct register_run run {
        &o, in, out, err, {}, {}, {}, {}, {}
    };
    return run_command(&run);
}
