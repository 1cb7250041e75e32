// cmd_void.cpp — the void command: the check named voided on the day given, or today.
#include "cmd_void.h"

#include "log_today.h"

int cmd_void(struct register_run *run)
{
    const struct log_options *o = run->o;
    struct log_day day = o->void_date.year != 0 ? o->void_date : log_today();
    if (day.year == 0)
        return 2; // the clock tells no day
    return void_run(o->file, o->void_number, &day, o->reason, run->err);
}
