// check_session.h — the run of the check writer as one record: the check being entered,
// the checks printed, the balance and the printer's jobs, kept from its first key to its
// last.
#pragma once

#include <cstdint>

#include "check_form.h"
#include "check_money.h"
#include "check_printer.h"

enum { MAX_CHECKS = 100 };

// What the run keeps from its first key to its last; check_main owns the one instance.
struct session {
    money_cents balance;   // running account balance, in cents
    money_cents sub_total; // sum of the checks printed in this run, in cents
    money_cents dollars;   // amount of the check being entered, in cents
    long number;           // check number offered as the default
    int16_t check_counter; // checks printed in this run
    struct form check;     // the check being entered
    struct form multichecks[MAX_CHECKS];
    char buffer[100]; // the field being typed
    char temp[10];    // decimal text while the date is composed
    struct printer_job printer;
    int log_incomplete; // a line of CHECK.LOG could not be written: the closing screen says so
};
