// check.cpp — the run from its first line to its last: start-up, the check entry cycle,
// and the end of the run.
#include "check.h"
#include "check_cycle.h"
#include "check_number.h"
#include "check_record.h"
#include "check_session.h"
#include "check_start.h"

int check_main(void)
{
    static struct session s; // large; one per run
    s = session{};
    s.balance = 0;
    s.sub_total = 0;
    s.dollars = 0;
    s.check_counter = 0;

    start_up();
    printer_watch(&s.printer);
    s.number = first_number.number;
    int choice3 = enter_checks(&s);
    end_run(&s, choice3 == 'Y' || choice3 == 'y');
    return 0;
}
