// reconcile_match.h — the log's checks matched against the checks that the bank paid: which
// cleared, which cleared for another amount, twice or without a log line, and which are
// outstanding at the end of the latest statement.
#pragma once

#include <string>
#include <vector>

#include "bank_statements.h"
#include "log_line.h"

enum match_group {
    GROUP_CLEARED,
    GROUP_DIFFERS,
    GROUP_NOT_IN_LOG,
    GROUP_TWICE,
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
    long age;  // for an outstanding check, its days at the end date; -1 undated
    bool stale;
};

struct reconciliation {
    std::vector<match_row> rows; // group by group, each in the order of its days
    // For each log check: the bank's check that cleared it; -1 none; -2 - b when the bank's
    // check b paid it for another amount.
    std::vector<int> cleared_by;
    struct log_day end; // the latest statement's end; year 0 when none has one
};

// The voided checks: for each log line whether it is voided, and the numbers voided that
// the log lacks (spoiled blanks).
struct void_marks {
    std::vector<char> voided;
    std::vector<std::string> spoiled;
};

// Matches each bank check to a log line of the same number and amount, the latest dated
// on or before its posted day (within a day); an undated line by number and amount alone.
// A voided check that the bank paid is voided but cleared, and never outstanding.
void reconcile(const std::vector<log_check> &log, const struct statements *bank,
               const struct void_marks *voids, struct reconciliation *result);

// True when a row asks for a look: an amount that differs, a check cleared twice, without
// a log line, or after it was voided.
bool needs_a_look(const struct reconciliation *result);
