// export_accounts.h — the accounts by payee of --accounts: one rule a line, a payee pattern
// (any case, * for any text) and the account its checks pay; the first rule that matches
// wins.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct account_rule {
    std::string pattern, account;
};

using account_rules = std::vector<account_rule>;

// A journal account name: not empty, and no two blanks, tab or line end, which end it.
bool account_name(const char *name);

// False after telling on err the file's line that is no rule, or why it cannot be read.
bool accounts_read(const char *path, account_rules *rules, FILE *err);

// The first matching rule's account, else fallback.
const char *account_for(const account_rules *rules, const char *payee, const char *fallback);

// True when the whole of text matches pattern, * standing for any text, letters in any case.
bool pattern_matches(const char *pattern, const char *text);
