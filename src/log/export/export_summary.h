// export_summary.h — the register's summary: how many checks and their total, overall and
// per month, the voided ones and the net, and the check numbers that repeat or leave a
// gap.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "log_line.h"

struct log_tally {
    long checks = 0;
    money_cents cents = 0;
};

// A number of figures alone: the line it first came on, and its text as the log has it
// (0101 is 101 written with a zero before it).
struct number_seen {
    long first_line;
    char text[LOG_NUMBER_WIDTH + 1];
};

// What the summary keeps grows with the months and the distinct numbers, never with the
// checks themselves.
struct log_summary {
    std::map<int, log_tally> months; // by year * 100 + month
    log_tally undated, all;
    log_tally voided;         // the printed checks voided since
    bool voids_known = false; // CHECK.VOID was there: the voided and net lines are given
    std::unordered_map<long long, number_seen> numbered; // numbers of figures, by value
    std::unordered_map<std::string, long> named;         // any other number: its first line
    std::vector<std::string> repeats;                    // the lines that tell them, in log order
};

void summary_add(struct log_summary *summary, const struct log_check *check);
// A check added that was voided afterwards: counted in the total still, which equals the
// session lists, and in the voided total beside it.
void summary_void(struct log_summary *summary, const struct log_check *check);

// Negative when writing failed.
int summary_write(FILE *out, const struct log_summary *summary);
