// check.cpp — the run from its first line to its last: start-up, the check entry cycle,
// and the end of the run.
#include <cstring>

#include "check.h"

void copy_field(char *field, size_t size, const char *text)
{
    size_t n = strnlen(text, size - 1);
    memcpy(field, text, n);
    field[n] = '\0';
}

int check_main(void)
{
    static struct session s; // large; one per run
    s = session{};
    s.balance = 0;
    s.sub_total = 0;
    s.dollars = 0;
    s.number = 1;
    s.check_counter = 0;

    start_up();
    int choice3 = enter_checks(&s);
    end_run(&s, choice3 == 'Y' || choice3 == 'y');
    return 0;
}
