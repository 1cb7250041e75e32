// reconcile_match.cpp — the reconciliation: check numbers repeat across runs, so a bank's check
// is matched by its number and its amount, and among several log lines by the date. The
// passes go from the surest to the loosest, each over the bank's checks in posted order:
// number and amount on a line not yet cleared, then on one already cleared (cleared
// twice), then the number alone (the amount differs); what is left was never logged.
#include "reconcile_match.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "log_text.h"

const char *const group_names[MATCH_GROUPS] = {
    "cleared",       "amount differs",     "cleared, not in the log",
    "cleared twice", "voided but cleared", "pending at the bank",
    "outstanding"};

namespace {

struct matcher {
    const std::vector<log_check> &log;
    const struct statements *bank;
    std::vector<std::string> log_keys;
    std::vector<int> order; // the bank's checks by their posted day
    std::vector<char> placed;
    struct reconciliation *result;
};

enum fit { ANY_AMOUNT, SAME_AMOUNT };

} // namespace

// How well a log line fits a day: dated on or before it (within a day, for a posted time
// that crossed midnight), the later the better; then undated; then dated after it.
static long rank_of(const log_check &check, const bank_check &paid)
{
    if (check.day.year == 0)
        return -1000000;
    long days = day_number(&check.day) - day_number(&paid.posted);
    return days <= 1 ? 1000000 + days : -1000000 - days;
}

// The best log line for the bank's check b, or -1: its number, the amount if asked, and
// (cleared 0) a line not yet accounted for, (1) one already cleared, (-1) any; a later
// line wins a tie, as numbers repeat.
static int best_line(const matcher *m, int b, enum fit fit, int cleared)
{
    const bank_check &paid = m->bank->checks[static_cast<size_t>(b)];
    char key[48];
    number_key(paid.number, key, sizeof key);
    int best = -1;
    long best_rank = 0;
    for (size_t i = 0; i < m->log.size(); i++) {
        const log_check &check = m->log[i];
        int state = m->result->cleared_by[i];
        if (key[0] == '\0' || m->log_keys[i] != key ||
            (fit == SAME_AMOUNT && check.cents != paid.cents))
            continue;
        if ((cleared == 0 && state != -1) || (cleared == 1 && state < 0))
            continue;
        long rank = rank_of(check, paid);
        if (best < 0 || rank >= best_rank)
            best = static_cast<int>(i), best_rank = rank;
    }
    return best;
}

static void place(matcher *m, int b, enum match_group group, int line)
{
    match_row row{group, line, b, -1, 0, false};
    if (line >= 0 && group == GROUP_TWICE)
        row.first = m->result->cleared_by[static_cast<size_t>(line)];
    if (line >= 0 && group != GROUP_TWICE && m->result->cleared_by[static_cast<size_t>(line)] < 0)
        m->result->cleared_by[static_cast<size_t>(line)] = group == GROUP_CLEARED ? b : -2 - b;
    m->placed[static_cast<size_t>(b)] = 1;
    m->result->rows.push_back(row);
}

// One pass: every bank check not yet placed that finds a line as asked goes in group.
static void pass(matcher *m, enum match_group group, enum fit fit, int cleared)
{
    for (int b : m->order) {
        if (m->placed[static_cast<size_t>(b)])
            continue;
        int line = group == GROUP_NOT_IN_LOG ? -1 : best_line(m, b, fit, cleared);
        if (line >= 0 || group == GROUP_NOT_IN_LOG)
            place(m, b, group, line);
    }
}

// A check paid after it was voided, or on a number voided as a spoiled blank, is no
// clearing: it is told in a group of its own and marks nothing cleared.
static void voided_but_cleared(matcher *m, const struct void_marks *voids)
{
    for (match_row &row : m->result->rows) {
        size_t line = static_cast<size_t>(row.check);
        bool voided = row.check >= 0 && line < voids->voided.size() && voids->voided[line];
        if (voided && row.group != GROUP_TWICE)
            m->result->cleared_by[line] = -2 - row.bank;
        if (row.check < 0) {
            char key[48];
            number_key(m->bank->checks[static_cast<size_t>(row.bank)].number, key, sizeof key);
            for (const std::string &spoiled : voids->spoiled)
                voided = voided || spoiled == key;
        }
        if (voided)
            row.group = GROUP_VOIDED_CLEARED;
    }
}

static void outstanding(matcher *m, const struct void_marks *voids)
{
    const struct log_day *end = &m->result->end;
    for (size_t i = 0; i < m->log.size(); i++) {
        const log_check &check = m->log[i];
        bool voided = voids != nullptr && i < voids->voided.size() && voids->voided[i];
        if (m->result->cleared_by[i] != -1 || end->year == 0 || voided)
            continue;
        if (check.day.year != 0 && day_compare(&check.day, end) > 0)
            continue; // not due yet
        long age = check.day.year == 0 ? -1 : day_number(end) - day_number(&check.day);
        m->result->rows.push_back(
            match_row{GROUP_OUTSTANDING, static_cast<int>(i), -1, -1, age, age > STALE_DAYS});
    }
}

static void latest_end(const struct statements *bank, struct log_day *end)
{
    *end = log_day{0, 0, 0};
    for (const statement_file &file : bank->files)
        if (file.end.year != 0 && (end->year == 0 || day_compare(&file.end, end) > 0))
            *end = file.end;
}

void reconcile(const std::vector<log_check> &log, const struct statements *bank,
               const struct void_marks *voids, struct reconciliation *result)
{
    *result = reconciliation{};
    result->cleared_by.assign(log.size(), -1);
    latest_end(bank, &result->end);
    matcher m{log, bank, {}, {}, std::vector<char>(bank->checks.size(), 0), result};
    for (const log_check &check : log) {
        char key[48];
        number_key(check.number, key, sizeof key);
        m.log_keys.emplace_back(key);
    }
    for (size_t b = 0; b < bank->checks.size(); b++)
        m.order.push_back(static_cast<int>(b));
    std::stable_sort(m.order.begin(), m.order.end(), [bank](int a, int b) {
        return day_compare(&bank->checks[static_cast<size_t>(a)].posted,
                           &bank->checks[static_cast<size_t>(b)].posted) < 0;
    });
    for (size_t b = 0; b < bank->checks.size(); b++)
        if (bank->checks[b].pending)
            place(&m, static_cast<int>(b), GROUP_PENDING, -1); // clears nothing
    pass(&m, GROUP_CLEARED, SAME_AMOUNT, 0);
    pass(&m, GROUP_TWICE, SAME_AMOUNT, 1);
    pass(&m, GROUP_DIFFERS, ANY_AMOUNT, 0);
    pass(&m, GROUP_DIFFERS, ANY_AMOUNT, -1);
    pass(&m, GROUP_NOT_IN_LOG, ANY_AMOUNT, -1);
    if (voids != nullptr)
        voided_but_cleared(&m, voids);
    outstanding(&m, voids);
    std::stable_sort(result->rows.begin(), result->rows.end(),
                     [](const match_row &a, const match_row &b) { return a.group < b.group; });
}

bool needs_a_look(const struct reconciliation *result)
{
    for (const match_row &row : result->rows)
        if (row.group != GROUP_CLEARED && row.group != GROUP_OUTSTANDING &&
            row.group != GROUP_PENDING)
            return true;
    return false;
}
