// export_checks.h — the checks of the log written in the format asked for, each with the
// account its payee's rule names and, when a statement cleared it, the day it cleared.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "export_accounts.h"
#include "export_settings.h"
#include "export_summary.h"
#include "log_void.h"

struct export_check {
    struct log_check check; // with the day it is written with
    int voided;             // the void in the book that applies to it, or -1
    int matched;            // its place in the checks that were reconciled, or -1
    struct log_day cleared; // the bank's posted day; year 0 when no statement cleared it
};

// Negative when writing failed. The voids of numbers that the log lacks follow the log's
// checks, of no amount.
int export_write(FILE *out, const std::vector<export_check> &checks,
                 const struct export_settings *s, const account_rules *rules,
                 const struct void_book *book);

// The same in steps, for an export written as the log is read: the header (the journal's
// names the accounts that its checks use, in the order they come: its bank account, those
// of the log's checks as export_account finds them, then export_end_accounts'), each check
// (a summary only counts it), and the end (the spoiled blanks, the summary's lines).
void export_account(std::vector<std::string> *accounts, const export_check &c,
                    const struct export_settings *s, const account_rules *rules);
void export_end_accounts(std::vector<std::string> *accounts, const struct export_settings *s,
                         const account_rules *rules, const struct void_book *book);
int export_header(FILE *out, const std::vector<std::string> &accounts,
                  const struct export_settings *s);
int export_one(FILE *out, const export_check &c, const struct export_settings *s,
               const account_rules *rules, const struct void_book *book,
               struct log_summary *summary);
int export_end(FILE *out, const struct export_settings *s, const account_rules *rules,
               const struct void_book *book, struct log_summary *summary);
