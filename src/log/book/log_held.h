// log_held.h — the log's checks held at once, and compactly, for a run that needs them all
// together (the reconciliation matches the whole log): a small record a check, with its
// texts in one growing store in which each payee is kept once, as payees repeat.
#pragma once

#include <cstddef>
#include <vector>

#include "log_line.h"

struct held_check {
    money_cents cents;
    struct log_day day; // year 0 when the date text names no day
    bool voided;        // by CHECK.VOID
    size_t number_at;   // in the store: the number, and an undated check's date text after it
    size_t payee_at;    // in the store: the payee, one copy for all its checks
};

struct held_log {
    std::vector<held_check> checks;
    std::vector<char> text; // the store: each text and its NUL
    // The payees' places in the store, by their hash (open addressing); NO_TEXT is free.
    std::vector<size_t> payees;
    size_t payee_count = 0;
};

// Room for checks checks, asked for at once so that nothing is moved as the log is read:
// the room that no check fills is never touched.
void held_room(struct held_log *log, size_t checks);

// The check kept, not voided; its memo and line are not.
void held_add(struct held_log *log, const struct log_check *check);

// The k-th check's texts, as log_check has them (UTF-8).
const char *held_number(const struct held_log *log, size_t k);
const char *held_payee(const struct held_log *log, size_t k);
// The date text of an undated check; "" for a dated one, whose day says it.
const char *held_date_text(const struct held_log *log, size_t k);

// The checks of a log read whole, held, each voided as marked (a mark for each check, or
// none).
void held_of(const std::vector<log_check> &checks, const std::vector<char> *voided,
             struct held_log *log);
