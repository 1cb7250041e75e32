// reconcile_match.cpp — the reconciliation: check numbers repeat across runs, so a bank's check
// is matched by its number and its amount, and among several log lines by the date. The log
// is indexed by number once; each bank check then looks only at the lines of its number.
// The passes go from the surest to the loosest, each over the bank's checks in posted
// order (the table `passes`): number and amount on a line not yet cleared, then on one
// already cleared (cleared twice), then the number alone (the amount differs); a line
// dated after the payment only when nothing else fits (paid before its date); what is
// left was never logged. The log is held once, compactly (log_held); besides it the matching
// keeps a few numbers a line and a bank check, and the rows.
#include "reconcile_match.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "log_text.h"

const char *const group_names[MATCH_GROUPS] = {"cleared",
                                               "amount differs",
                                               "cleared, not in the log",
                                               "cleared twice",
                                               "paid before its date",
                                               "voided but cleared",
                                               "pending at the bank",
                                               "outstanding"};

namespace {

struct matcher {
    const struct held_log *log;
    const struct statements *bank;
    std::vector<int> number_of; // for each bank check: its number among the bank's, or -1
    std::vector<int> last;      // for each number the bank paid: its last line, or -1
    std::vector<int> before;    // for each line: the one of its number before it
    std::vector<int> order;     // the bank's checks by their posted day
    std::vector<char> placed;
    struct reconciliation *result;
};

// The numbers that the bank paid, each once by its key, found by the key's hash (open
// addressing: a number or -1 a slot), while the log is indexed.
struct number_table {
    std::vector<char> keys;     // each key and its NUL
    std::vector<size_t> key_at; // for each number: its key's place in keys
    std::vector<int> slots;
};

enum fit { ANY_AMOUNT, SAME_AMOUNT };
enum state { FRESH, CLEARED_ONCE, ANY_STATE }; // of the line: not yet accounted for, cleared
enum timing { IN_TIME, PAID_EARLY };           // dated in time for the payment, or after it

// One pass of the matching: which lines it takes and the group it puts them in.
struct pass_rule {
    enum match_group group;
    enum fit fit;
    enum state state;
    enum timing timing;
};

const pass_rule passes[] = {
    {GROUP_CLEARED, SAME_AMOUNT, FRESH, IN_TIME},
    {GROUP_TWICE, SAME_AMOUNT, CLEARED_ONCE, IN_TIME},
    {GROUP_DIFFERS, ANY_AMOUNT, FRESH, IN_TIME},
    {GROUP_DIFFERS, ANY_AMOUNT, ANY_STATE, IN_TIME},
    {GROUP_EARLY, SAME_AMOUNT, FRESH, PAID_EARLY},
    {GROUP_EARLY, ANY_AMOUNT, ANY_STATE, PAID_EARLY},
};

const long NO_FIT = -1000000000L;

} // namespace

// How well a log line fits a payment, higher is better, NO_FIT for none. In time: dated on
// or before the posted day, the later the better, with the day after (a posted time that
// crossed midnight) next to the day itself, after it; then undated. Paid early: dated later
// than that, the nearer the better.
static long rank_of(const held_check &check, const bank_check &paid, enum timing timing)
{
    long days = check.day.year == 0 ? 0 : day_number(&check.day) - day_number(&paid.posted);
    bool in_time = check.day.year == 0 || days <= 1;
    if (timing == PAID_EARLY)
        return in_time ? NO_FIT : -days;
    if (!in_time)
        return NO_FIT;
    if (check.day.year == 0)
        return 0;
    return days == 1 ? 2000000 - 1 : 2000000 + 2 * days;
}

static bool state_fits(int cleared_by, enum state state)
{
    switch (state) {
    case FRESH: return cleared_by == -1;
    case CLEARED_ONCE: return cleared_by >= 0;
    case ANY_STATE: break;
    }
    return true;
}

// The best log line for the bank's check b under rule, or -1. The lines of its number are
// looked at from the last: a later line wins a tie, as numbers repeat.
static int best_line(const matcher *m, int b, const pass_rule &rule)
{
    const bank_check &paid = m->bank->checks[static_cast<size_t>(b)];
    int number = m->number_of[static_cast<size_t>(b)];
    int best = -1;
    long best_rank = NO_FIT;
    for (int i = number < 0 ? -1 : m->last[static_cast<size_t>(number)]; i >= 0;
         i = m->before[static_cast<size_t>(i)]) {
        const held_check &check = m->log->checks[static_cast<size_t>(i)];
        if ((rule.fit == SAME_AMOUNT && check.cents != paid.cents) ||
            !state_fits(m->result->cleared_by[static_cast<size_t>(i)], rule.state))
            continue;
        long rank = rank_of(check, paid, rule.timing);
        if (rank > best_rank)
            best = i, best_rank = rank;
    }
    return best;
}

// A line cleared is marked with the bank's check; one that the bank paid otherwise (another
// amount, before its date) is accounted for, neither cleared nor outstanding.
static void place(matcher *m, int b, enum match_group group, int line)
{
    match_row row{group, line, b, -1, 0, false};
    size_t at = static_cast<size_t>(line);
    if (line >= 0 && group == GROUP_TWICE)
        row.first = m->result->cleared_by[at];
    if (line >= 0 && group != GROUP_TWICE && m->result->cleared_by[at] < 0)
        m->result->cleared_by[at] = group == GROUP_CLEARED ? b : -2 - b;
    m->placed[static_cast<size_t>(b)] = 1;
    m->result->rows.push_back(row);
}

// One pass: every bank check not yet placed that finds a line by the rule goes in its group.
static void pass(matcher *m, const pass_rule &rule)
{
    for (int b : m->order) {
        if (m->placed[static_cast<size_t>(b)])
            continue;
        int line = best_line(m, b, rule);
        if (line >= 0)
            place(m, b, rule.group, line);
    }
}

static void never_logged(matcher *m)
{
    for (int b : m->order)
        if (!m->placed[static_cast<size_t>(b)])
            place(m, b, GROUP_NOT_IN_LOG, -1);
}

// A check paid after it was voided, or on a number voided as a spoiled blank, is no
// clearing: it is told in a group of its own and marks nothing cleared.
static void voided_but_cleared(matcher *m, const std::vector<std::string> *spoiled)
{
    for (match_row &row : m->result->rows) {
        if (row.group == GROUP_PENDING)
            continue; // not paid yet: neither a clearing nor a void paid
        size_t line = static_cast<size_t>(row.check);
        bool voided = row.check >= 0 && m->log->checks[line].voided;
        if (voided && row.group != GROUP_TWICE)
            m->result->cleared_by[line] = -2 - row.bank;
        if (row.check < 0 && spoiled != nullptr) {
            char key[48];
            number_key(m->bank->checks[static_cast<size_t>(row.bank)].number, key, sizeof key);
            for (const std::string &number : *spoiled)
                voided = voided || number == key;
        }
        if (voided)
            row.group = GROUP_VOIDED_CLEARED;
    }
}

static void outstanding(matcher *m)
{
    const struct log_day *end = &m->result->end;
    for (size_t i = 0; i < m->log->checks.size(); i++) {
        const held_check &check = m->log->checks[i];
        if (m->result->cleared_by[i] != -1 || end->year == 0 || check.voided)
            continue;
        if (check.day.year != 0 && day_compare(&check.day, end) > 0)
            continue; // not due yet
        // Real days of years of four figures: their difference is far within an int.
        int age =
            check.day.year == 0 ? -1 : static_cast<int>(day_number(end) - day_number(&check.day));
        m->result->rows.push_back(
            match_row{GROUP_OUTSTANDING, static_cast<int>(i), -1, -1, age, age > STALE_DAYS});
        m->result->outstanding += check.cents;
    }
}

static void latest_end(const struct statements *bank, struct log_day *end)
{
    *end = log_day{0, 0, 0};
    for (const statement_file &file : bank->files)
        if (file.end.year != 0 && (end->year == 0 || day_compare(&file.end, end) > 0))
            *end = file.end;
}

// The slot of key: the one that holds its number, or the free one where it goes.
static size_t slot_of(const number_table *t, const char *key)
{
    size_t mask = t->slots.size() - 1;
    size_t slot = std::hash<std::string_view>{}(key)&mask;
    for (int n; (n = t->slots[slot]) >= 0 &&
                strcmp(&t->keys[t->key_at[static_cast<size_t>(n)]], key) != 0;)
        slot = (slot + 1) & mask;
    return slot;
}

// Each bank check's number, by its key; a key seen first makes a number.
static void number_bank(matcher *m, number_table *t)
{
    size_t size = 16;
    while (size < 2 * m->bank->checks.size())
        size *= 2; // at most half the slots taken: a look finds its own soon
    t->slots.assign(size, -1);
    m->number_of.assign(m->bank->checks.size(), -1);
    char key[48];
    for (size_t b = 0; b < m->bank->checks.size(); b++) {
        number_key(m->bank->checks[b].number, key, sizeof key);
        if (key[0] == '\0')
            continue;
        size_t slot = slot_of(t, key);
        if (t->slots[slot] < 0) {
            t->slots[slot] = static_cast<int>(t->key_at.size());
            t->key_at.push_back(t->keys.size());
            t->keys.insert(t->keys.end(), key, key + strlen(key) + 1);
        }
        m->number_of[b] = t->slots[slot];
    }
    m->last.assign(t->key_at.size(), -1);
}

// The index of the log by number, for the numbers that the bank paid (no other line can
// match): each number's last line, and each line's line before of its number.
static void index_log(matcher *m)
{
    number_table t;
    number_bank(m, &t);
    m->before.assign(m->log->checks.size(), -1);
    if (m->last.empty())
        return;
    char key[48];
    for (size_t i = 0; i < m->log->checks.size(); i++) {
        number_key(held_number(m->log, i), key, sizeof key);
        int number = t.slots[slot_of(&t, key)];
        if (number >= 0) {
            m->before[i] = m->last[static_cast<size_t>(number)];
            m->last[static_cast<size_t>(number)] = static_cast<int>(i);
        }
    }
}

// The bank's checks by their posted day, those of a day in the statements' order: each
// sorted by its day and its place, which compare without a look at the check.
static void posted_order(const struct statements *bank, std::vector<int> *order)
{
    std::vector<std::array<int, 4>> days(bank->checks.size());
    for (size_t b = 0; b < days.size(); b++) {
        const struct log_day &posted = bank->checks[b].posted;
        days[b] = {posted.year, posted.month, posted.day, static_cast<int>(b)};
    }
    std::sort(days.begin(), days.end());
    order->reserve(days.size());
    for (const auto &day : days)
        order->push_back(day[3]);
}

// The rows group by group, each group's in the order they came: a stable counting sort,
// each row moved to its place along the cycles of the places, with no second list of rows.
static void group_rows(std::vector<match_row> *rows)
{
    size_t start[MATCH_GROUPS + 1] = {};
    for (const match_row &row : *rows)
        start[row.group + 1]++;
    for (int g = 0; g < MATCH_GROUPS; g++)
        start[g + 1] += start[g];
    std::vector<unsigned> to(rows->size()); // rows are counted in ints
    for (size_t k = 0; k < rows->size(); k++)
        to[k] = static_cast<unsigned>(start[(*rows)[k].group]++);
    for (size_t k = 0; k < rows->size(); k++)
        while (to[k] != k) {
            size_t j = to[k];
            std::swap((*rows)[k], (*rows)[j]);
            std::swap(to[k], to[j]);
        }
}

void reconcile(const struct held_log *log, const struct statements *bank,
               const std::vector<std::string> *spoiled, struct reconciliation *result)
{
    *result = reconciliation{};
    result->cleared_by.assign(log->checks.size(), -1);
    result->rows.reserve(bank->checks.size() + log->checks.size()); // never moved as it grows
    latest_end(bank, &result->end);
    matcher m{log, bank, {}, {}, {}, {}, std::vector<char>(bank->checks.size(), 0), result};
    index_log(&m);
    posted_order(bank, &m.order);
    for (size_t b = 0; b < bank->checks.size(); b++)
        if (bank->checks[b].pending)
            place(&m, static_cast<int>(b), GROUP_PENDING, -1); // clears nothing
    for (const pass_rule &rule : passes)
        pass(&m, rule);
    never_logged(&m);
    voided_but_cleared(&m, spoiled);
    outstanding(&m);
    group_rows(&result->rows);
}

void reconcile(const std::vector<log_check> &log, const struct statements *bank,
               const struct void_marks *voids, struct reconciliation *result)
{
    struct held_log held;
    held_of(log, voids != nullptr ? &voids->voided : nullptr, &held);
    reconcile(&held, bank, voids != nullptr ? &voids->spoiled : nullptr, result);
}

static bool within(const struct log_day *day, const struct log_day *since,
                   const struct log_day *until)
{
    return day->year == 0 || ((since->year == 0 || day_compare(day, since) >= 0) &&
                              (until->year == 0 || day_compare(day, until) <= 0));
}

// A row is shown when its log line is dated within the dates (an undated line always), or
// the bank posted it within them: every payment of the period is told, whenever its check
// was written.
void reconcile_show(struct reconciliation *result, const struct held_log *log,
                    const struct statements *bank, const struct log_day *since,
                    const struct log_day *until)
{
    auto hidden = [&](const match_row &row) {
        if (row.check >= 0 &&
            within(&log->checks[static_cast<size_t>(row.check)].day, since, until))
            return false;
        return row.bank < 0 ||
               !within(&bank->checks[static_cast<size_t>(row.bank)].posted, since, until);
    };
    std::vector<match_row> &rows = result->rows;
    rows.erase(std::remove_if(rows.begin(), rows.end(), hidden), rows.end());
}

void reconcile_show(struct reconciliation *result, const std::vector<log_check> &log,
                    const struct statements *bank, const struct log_day *since,
                    const struct log_day *until)
{
    struct held_log held;
    held_of(log, nullptr, &held);
    reconcile_show(result, &held, bank, since, until);
}

bool needs_a_look(const struct reconciliation *result)
{
    for (const match_row &row : result->rows)
        if (row.group != GROUP_CLEARED && row.group != GROUP_OUTSTANDING &&
            row.group != GROUP_PENDING)
            return true;
    return false;
}
