// bank_statements.h — the bank's statements as the register reads them: each file's period
// and what was left out of it, and every check that the bank paid, whichever form (OFX,
// QFX, a bank's CSV) it came in; the readers of each form file their lines here.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "check_money.h"
#include "log_date.h"

// The fields of a bank's CSV that the register reads.
enum bank_field {
    BANK_DATE,
    BANK_AMOUNT,
    BANK_DEBIT,
    BANK_CREDIT,
    BANK_NUMBER,
    BANK_DESCRIPTION,
    BANK_TYPE,
    BANK_MEMO,
    BANK_STATUS,    // says Pending
    BANK_INDICATOR, // Credit/Debit: the sign of an unsigned amount
    BANK_FIELDS
};

// The columns that --columns names, each by its header or by its place (from 1); a field
// with neither is found by the common names of its header.
struct bank_columns {
    char name[BANK_FIELDS][64];
    int position[BANK_FIELDS];
};

// One line of a statement as its reader found it, before it is told a check or not.
struct bank_line {
    bool type_check;       // its type says CHECK
    char check_number[40]; // CHECKNUM, or the CSV's number column
    char reference[40];    // REFNUM
    char name[200], memo[200];
    money_cents cents; // as the bank signs it: below 0 is money paid out
    struct log_day posted;
    char id[80];   // FITID; empty in a CSV
    long record;   // the CSV's line, or the OFX's transaction, from 1
    bool pending;  // the bank has not paid it yet
    int statement; // in statements.files, for statement_add_to
};

// A check that the bank paid.
struct bank_check {
    char number[40];
    money_cents cents; // paid, above 0
    struct log_day posted;
    char name[200]; // the bank's words for it
    char id[80];
    long record;
    int statement; // in statements.files
    bool pending;  // pending at the bank: never cleared
};

struct statement_file {
    const char *name;
    struct log_day start, end; // its period, or its first and last day; year 0: none
    long checks = 0, bill_pay = 0, others = 0, repeated = 0;
    char account[40] = ""; // named when its file holds several statements
    char note[96] = "";    // how its dates were read, when the file could not tell
};

struct statements {
    std::vector<statement_file> files;
    std::vector<bank_check> checks;
    // Each line kept, by its account and FITID or (a CSV's) its number, amount and day:
    // the first statement that held it.
    std::unordered_map<std::string, int> seen;
};

// Files the line under the last file of *all (statement_add_to: under its own statement):
// a check, a check that the bank wrote itself (bill pay), or something else, which is only
// counted.
void statement_add(struct statements *all, const struct bank_line *line);
void statement_add_to(struct statements *all, const struct bank_line *line);

// The check number that a bank's words hold: "CHECK 1234", "CHK #1234", "CHQ 12",
// "CHECK NO. 5", "CHECK1003". False when none, or when the words name a check that is not
// the user's (a returned check, its fee, a deposited check, an order of checks).
bool number_in_words(const char *words, char *number, size_t size);
