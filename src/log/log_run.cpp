// log_run.cpp — the register's run: the command line read, then the command it names run
// over one run record: a void, a reconciliation, Positive Pay, or else an export. Each
// command but the void reads the payee rules, the bank's statements and CHECK.VOID first.
#include "log_run.h"

#include "cmd_export.h"
#include "cmd_positive_pay.h"
#include "cmd_reconcile.h"
#include "cmd_void.h"

static int run_command(struct register_run *run)
{
    if (run->o->void_number != nullptr)
        return cmd_void(run);
    int status = 2;
    if (run_open(run))
        status = run->o->reconcile      ? cmd_reconcile(run)
                 : run->o->positive_pay ? cmd_positive_pay(run)
                                        : cmd_export(run);
    run_close(run);
    return status;
}

int log_run(int argc, char **argv, FILE *in, FILE *out, FILE *err)
{
    static struct log_options o; // large, for its statements; one run at a time
    o = log_options{};
    char problem[256];
    if (!log_options_read(argc, argv, &o, problem, sizeof problem))
        return cli_refuse(err, &log_program, problem);
    if (o.help || o.version)
        return (o.help ? cli_help : cli_version)(out, &log_program) == 0 ? 0 : 2;
    struct register_run run {
        &o, in, out, err, {}, {}, {}, {}, {}
    };
    return run_command(&run);
}
