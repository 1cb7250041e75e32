// reconcile_match.h — the log's checks matched against the checks that the bank paid: which
// cleared, which cleared for another amount, twice, before their date or without a log
// line, and which are outstanding at the end of the latest statement.
#pragma once

#include <string>
#include <vector>

#include "bank_statements.h"
#include "log_held.h"
#include "log_line.h"

enum match_group {
    GROUP_CLEARED,
    GROUP_DIFFERS,
    GROUP_NOT_IN_LOG,
    GROUP_TWICE,
    GROUP_EARLY, // paid before its date: a post-dated check, or another of its number
    GROUP_VOIDED_CLEARED,
    GROUP_PENDING, // a line that the bank has not paid yet
    GROUP_OUTSTANDING,
    MATCH_GROUPS
};

extern const char *const group_names[MATCH_GROUPS];

// Outstanding longer than this many days, a check is stale.
enum { STALE_DAYS = 180 };

struct match_row {
    enum match_group group;
    int check; // in the log's checks, or -1
    int bank;  // in the statements' checks, or -1
    int first; // for a check cleared twice, the bank's first clearing
    int age;   // for an outstanding check, its days at the end date; -1 undated
    bool stale;
};

struct reconciliation {
    std::vector<match_row> rows; // group by group, each in the order of its days
    // For each log check: the bank's check that cleared it; -1 none; -2 - b when the bank's
    // check b paid it otherwise (another amount, before its date, after a void).
    std::vector<int> cleared_by;
    struct log_day end;          // the latest statement's end; year 0 when none has one
    money_cents outstanding = 0; // the whole log's outstanding total, rows shown or not
};

// The voided checks: for each log line whether it is voided, and the numbers voided that
// the log lacks (spoiled blanks).
struct void_marks {
    std::vector<char> voided;
    std::vector<std::string> spoiled;
};

// Matches each bank check to a log line of the same number and amount, the latest dated
// on or before its posted day, then one dated the day after (a posted time that crossed
// midnight), then an undated one; a line dated later only when no other line of its number
// fits, as paid before its date. A voided check that the bank paid is voided but cleared,
// and never outstanding, as is a payment of a number in spoiled (the keys of the numbers
// voided that the log lacks; nullptr for none). The log is the whole log: a check matched
// against a part of it could take another's payment.
void reconcile(const struct held_log *log, const struct statements *bank,
               const std::vector<std::string> *spoiled, struct reconciliation *result);
// The same for a log read whole; voids may be nullptr.
void reconcile(const std::vector<log_check> &log, const struct statements *bank,
               const struct void_marks *voids, struct reconciliation *result);

// Leaves in result's rows only those from since to until (year 0: no bound): a row whose
// log line is dated within them (an undated line always) or that the bank posted within
// them. The matching and the outstanding total stay the whole log's.
void reconcile_show(struct reconciliation *result, const struct held_log *log,
                    const struct statements *bank, const struct log_day *since,
                    const struct log_day *until);
void reconcile_show(struct reconciliation *result, const std::vector<log_check> &log,
                    const struct statements *bank, const struct log_day *since,
                    const struct log_day *until);

// True when a row asks for a look: an amount that differs, a check cleared twice, before
// its date, without a log line, or after it was voided.
bool needs_a_look(const struct reconciliation *result);
