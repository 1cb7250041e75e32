// check_session.h — the run of the check writer: the check record, what the run keeps from
// its first key to its last, and the steps that work on it: the entry cycle, the record of
// a printed check and the end of the run.
#pragma once

#include <cstdint>

#include "check_form.h"
#include "check_money.h"
#include "check_print.h"

enum { MAX_CHECKS = 100 };

// What the run keeps from its first key to its last; check_main owns the one instance.
struct session {
    money_cents balance;   // running account balance, in cents
    money_cents sub_total; // sum of the checks printed in this run, in cents
    money_cents dollars;   // amount of the check being entered, in cents
    int16_t number;        // check number offered as the default
    int16_t check_counter; // checks printed in this run
    struct form check;     // the check being entered
    struct form multichecks[MAX_CHECKS];
    char buffer[100]; // the field being typed
    char temp[10];    // decimal text while the date is composed
    struct printer_job printer;
    int log_incomplete; // a line of CHECK.LOG could not be written: the closing screen says so
};

// The whole run; the program's main only calls it.
int check_main(void);

// The beginning balance, then check after check until the user wants no other;
// returns the key that answered whether to print the list of checks.
int enter_checks(struct session *s);

// Keeps a printed check in the session list and appends it to CHECK.LOG.
void record_check(struct session *s);

// Prints the list when asked for, resets the screen and shows the closing screen.
void end_run(struct session *s, int list_wanted);
