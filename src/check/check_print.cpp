// check_print.cpp — printing a check: the booking against the balance and the session
// total, the load-the-check panel, and the one PCL job that places the five texts, sent
// through the printer room and undone from the balance if the user gives it up.
#include <cstdio>

#include "check_job.h"
#include "check_panel.h"
#include "check_print.h"
#include "check_printer.h"
#include "check_screen.h"
#include "check_session.h"
#include "check_start.h"
#include "console.h"

static bool check_job(FILE *prn, const void *c)
{
    return write_check_job(prn, &printer_layout, static_cast<const struct form *>(c));
}

// False when the user gave the check up.
static bool printed(struct printer_job *p, const struct form *c)
{
    char title[sizeof "check " + sizeof c->number], name[sizeof "CHECK " + sizeof c->number];
    snprintf(title, sizeof title, "check %s", c->number);
    snprintf(name, sizeof name, "CHECK %s", c->number);
    const struct printer_order order = {title, name,      " PRINTING THE CHECK. PLEASE WAIT. ",
                                        true,  check_job, c};
    return printer_send(p, &order) == 0;
}

int print_check(struct session *s)
{
    money_cents balance = s->balance; // to undo the booking if the check never reaches paper
    money_cents sub_total = s->sub_total;

    s->balance = s->balance - s->dollars;
    s->sub_total = s->sub_total + s->dollars;
    print_balance(s->balance);
    open_window(10, 12, 70, 15, WHITE, RED, 1, 1);
    if (printed(&s->printer, &s->check))
        return 0;
    s->balance = balance;
    s->sub_total = sub_total;
    print_balance(s->balance);
    return 1;
}
