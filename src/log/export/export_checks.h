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

// What a statement says of a check: the day the bank posted it (year 0 when no statement
// cleared it) and what the bank paid.
struct bank_mark {
    struct log_day posted;
    money_cents cents;
};

struct export_check {
    struct log_check check;   // with the day it is written with
    int voided;               // the void in the book that applies to it, or -1
    int matched;              // its place in the checks that were reconciled, or -1
    struct bank_mark cleared; // by a statement; a voided check that the bank paid too
};

// The names that a journal declares before its checks: its accounts, in the order they
// come, and the tags that ledger reads in its memos.
struct journal_names {
    std::vector<std::string> accounts, tags;
};

// Negative when writing failed. The voids of numbers that the log lacks follow the log's
// checks, of no amount.
int export_write(FILE *out, const std::vector<export_check> &checks,
                 const struct export_settings *s, const account_rules *rules,
                 const struct void_book *book);

// The same in steps, for an export written as the log is read: the header (the journal's
// names the accounts that its checks use, in the order they come: its bank account, those
// of the log's checks as export_names finds them, then export_end_names'; and the tags of
// their memos), each check (a summary only counts it), and the end (the spoiled blanks,
// as spoiled_blanks gives them, the summary's lines).
struct journal_names journal_names_of(const struct export_settings *s);
void export_names(struct journal_names *names, const export_check &c,
                  const struct export_settings *s, const account_rules *rules);
void export_end_names(struct journal_names *names, const std::vector<export_check> &blanks,
                      const struct export_settings *s, const account_rules *rules,
                      const struct void_book *book);
int export_header(FILE *out, const struct journal_names *names, const struct export_settings *s);
int export_one(FILE *out, const export_check &c, const struct export_settings *s,
               const account_rules *rules, const struct void_book *book,
               struct log_summary *summary);
int export_end(FILE *out, const std::vector<export_check> &blanks, const struct export_settings *s,
               const account_rules *rules, const struct void_book *book,
               struct log_summary *summary);

// The voids of numbers that the log lacks, as checks of no amount dated the day voided.
std::vector<export_check> spoiled_blanks(const struct void_book *book);
