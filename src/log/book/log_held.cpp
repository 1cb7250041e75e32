// log_held.cpp — the held log: a check's record keeps its amount, its day and its void, and
// the places of its texts in the store; the number (and an undated check's date text) is
// stored for each check, a payee once for all the checks it is paid by.
#include "log_held.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

const size_t NO_TEXT = SIZE_MAX;

} // namespace

// The text and its NUL put at the store's end: its place there.
static size_t text_put(struct held_log *log, const char *text)
{
    size_t at = log->text.size();
    log->text.insert(log->text.end(), text, text + strlen(text) + 1);
    return at;
}

static size_t slot_of(const struct held_log *log, std::string_view text)
{
    size_t mask = log->payees.size() - 1;
    size_t slot = std::hash<std::string_view>{}(text)&mask;
    while (log->payees[slot] != NO_TEXT && text != &log->text[log->payees[slot]])
        slot = (slot + 1) & mask;
    return slot;
}

// Twice the room when half of it is taken, so that a look finds a free slot soon.
static void payees_grow(struct held_log *log)
{
    if (2 * (log->payee_count + 1) <= log->payees.size())
        return;
    std::vector<size_t> old(log->payees.size() < 16 ? 16 : 2 * log->payees.size(), NO_TEXT);
    old.swap(log->payees);
    for (size_t at : old)
        if (at != NO_TEXT)
            log->payees[slot_of(log, &log->text[at])] = at;
}

static size_t payee_put(struct held_log *log, const char *payee)
{
    payees_grow(log);
    size_t slot = slot_of(log, payee);
    if (log->payees[slot] == NO_TEXT) {
        log->payees[slot] = text_put(log, payee);
        log->payee_count++;
    }
    return log->payees[slot];
}

void held_room(struct held_log *log, size_t checks)
{
    log->checks.reserve(checks);
    log->text.reserve(checks * (LOG_NUMBER_WIDTH + 1)); // a number of the check writer's
}

void held_add(struct held_log *log, const struct log_check *check)
{
    held_check held{check->cents, check->day, false, text_put(log, check->number), 0};
    if (check->day.year == 0)
        text_put(log, check->date_text);
    held.payee_at = payee_put(log, check->payee);
    log->checks.push_back(held);
}

const char *held_number(const struct held_log *log, size_t k)
{
    return &log->text[log->checks[k].number_at];
}

const char *held_payee(const struct held_log *log, size_t k)
{
    return &log->text[log->checks[k].payee_at];
}

const char *held_date_text(const struct held_log *log, size_t k)
{
    if (log->checks[k].day.year != 0)
        return "";
    const char *number = held_number(log, k);
    return number + strlen(number) + 1;
}

void held_of(const std::vector<log_check> &checks, const std::vector<char> *voided,
             struct held_log *log)
{
    held_room(log, checks.size());
    for (size_t k = 0; k < checks.size(); k++) {
        held_add(log, &checks[k]);
        log->checks.back().voided = voided != nullptr && k < voided->size() && (*voided)[k];
    }
}
