// register_run.h — what the register's commands share: the run record (the command line,
// the streams, the log's reader and counts, the payee rules, the bank's statements and
// CHECK.VOID), its inputs read and the log opened, and the log read whole.
#pragma once

#include <cstdio>
#include <vector>

#include "bank_statements.h"
#include "export_accounts.h"
#include "export_checks.h"
#include "log_options.h"
#include "log_pass.h"
#include "log_void.h"

struct register_run {
    const struct log_options *o; // the command line, which only the commands read
    FILE *in, *out, *err;        // in: the standard input, the log's or a statement's
    struct log_reader reader;
    struct run_counts counts;
    account_rules rules;
    struct statements bank;
    struct void_book book;
};

// The payee rules, the statements and CHECK.VOID read, and the log opened for reading;
// false after telling on err what could not be read: the status 2. run_close follows
// either way.
bool run_open(struct register_run *run);
void run_close(struct register_run *run);

// The log's lines, read whole, and its voids applied to its checks; false, with the
// status 2 told (log_unread), when it could not be read to its end.
bool run_read_log(struct register_run *run, std::vector<log_entry> *entries);

// A log read whole and kept once: its checks, and its damaged lines (few), to be told in
// their places as the checks are chosen.
struct kept_log {
    std::vector<log_check> checks;
    std::vector<log_entry> damaged;
};
bool run_read_checks(struct register_run *run, struct kept_log *log);
// For each check whether the dates choose it (its place in the log is its matched place),
// with the damaged lines and the checks left out told and counted in log order, as
// select_checks tells them.
void run_choose(struct register_run *run, const struct kept_log *log, std::vector<char> *chosen);

// The log's checks, damaged lines aside, as the log holds them.
std::vector<log_check> good_checks(const std::vector<log_entry> &entries);

// The checks to write, in log order, with the damaged lines and left-out checks told.
void select_checks(struct register_run *run, const std::vector<log_entry> &entries,
                   std::vector<export_check> *checks);

// The keys of the numbers voided that the log lacks, for the reconciliation.
void spoiled_keys(const struct void_book *book, std::vector<std::string> *keys);
