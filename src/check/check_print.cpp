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
#include "check_sheet.h"
#include "check_start.h"
#include "console.h"
#include "log_columns.h"

static bool check_job(FILE *prn, const void *c)
{
    return write_check_job(prn, &printer_layout, static_cast<const struct form *>(c));
}

static bool sheet_job(FILE *prn, const void *sc)
{
    return write_stock_job(prn, static_cast<const struct stock_check *>(sc));
}

// False when the user gave the check up. On a stock of VELDRAN.STK the job is the check at
// the sheet's next place with its stubs, the balance after it on them.
static bool printed(struct printer_job *p, const struct form *c, money_cents balance)
{
    char title[sizeof "check " + sizeof c->number], name[sizeof "CHECK " + sizeof c->number];
    snprintf(title, sizeof title, "check %s", c->number);
    snprintf(name, sizeof name, "CHECK %s", c->number);
    char balance_text[24];
    money_text(balance, balance_text, sizeof balance_text);
    char line[160]; // the longest fields give 124 characters with the CR LF
    bool has_line = log_line_text(line, sizeof line, c) >= 0;
    const struct stock_check sc = {&printer_layout, &printer_stock, sheet_place, c, balance_text};
    const struct printer_order order = {title,
                                        name,
                                        " PRINTING THE CHECK. PLEASE WAIT. ",
                                        true,
                                        printer_stock.given ? sheet_job : check_job,
                                        printer_stock.given ? static_cast<const void *>(&sc) : c,
                                        has_line ? line : nullptr};
    sheet_place_taken();
    bool done = printer_send(p, &order) == 0;
    sheet_place_done(p->sent);
    return done;
}

int print_check(struct session *s)
{
    money_cents balance = s->balance; // to undo the booking if the check never reaches paper
    money_cents sub_total = s->sub_total;

    s->balance = s->balance - s->dollars;
    s->sub_total = s->sub_total + s->dollars;
    print_balance(s->balance);
    open_window(10, 12, 70, 15, WHITE, RED, 1, 1);
    if (printed(&s->printer, &s->check, s->balance))
        return 0;
    s->balance = balance;
    s->sub_total = sub_total;
    print_balance(s->balance);
    return 1;
}
