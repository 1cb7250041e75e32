// log_summary.h — the register's summary: how many checks and their total, overall and
// per month, the voided ones and the net, and the check numbers that repeat or leave a
// gap.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "log_line.h"

struct log_tally {
    long checks = 0;
    long long cents = 0;
};

struct log_summary {
    std::map<int, log_tally> months; // by year * 100 + month
    log_tally undated, all;
    log_tally voided;         // the printed checks voided since
    bool voids_known = false; // CHECK.VOID was there: the voided and net lines are given
    std::map<std::string, long> first_line;    // by number (its value, when it is one)
    std::vector<std::string> repeats;          // the lines that tell them, in log order
    std::map<long long, std::string> numbered; // numeric check numbers as the log has them
};

void summary_add(struct log_summary *summary, const struct log_check *check);
// A check added that was voided afterwards: counted in the total still, which equals the
// session lists, and in the voided total beside it.
void summary_void(struct log_summary *summary, const struct log_check *check);

// Negative when writing failed.
int summary_write(FILE *out, const struct log_summary *summary);
