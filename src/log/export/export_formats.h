// export_formats.h — the checks of the log written for a finance program: CSV for a
// spreadsheet, a QIF bank register, or a plain-text accounting journal, each with the
// account that the check pays and, when a statement shows it, the day it cleared.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "log_line.h"
#include "log_void.h"

// What the register adds to a check for the books.
struct check_marks {
    const char *account;    // that the check pays
    bool ruled;             // the account came from a payee rule
    struct log_day cleared; // the bank's posted day; year 0 when not cleared
    money_cents paid;       // what the bank paid, when it cleared the check
    const log_void *voided; // the void that applies to it, or nullptr
};

// A voided check that the bank paid all the same is booked at what the bank paid, cleared,
// with this note for its memo, so that the books' cleared balance is the bank's.
void void_paid_note(const struct log_day *posted, char *note, size_t size);

// Each returns what fprintf did last: negative when writing failed.
int csv_field(FILE *out, const char *text, const char *after);
int csv_header(FILE *out);
int csv_check(FILE *out, const struct log_check *check, const struct check_marks *marks);

int qif_header(FILE *out);
// The check must have a day.
int qif_check(FILE *out, const struct log_check *check, const struct check_marks *marks);

// The accounts the journal uses declared, its tags and its commodity, for the strict
// readers.
int ledger_header(FILE *out, const std::vector<std::string> &accounts,
                  const std::vector<std::string> &tags);
// The tags that ledger reads in a note's text (":NAME:" words; a first word "NAME:", whose
// value the rest of the note is), added to *tags when new: declared, they leave the text
// read as it is.
void note_tags(const char *note, std::vector<std::string> *tags);
// The check paid from account into its marks' account; it must have a day.
int ledger_check(FILE *out, const struct log_check *check, const char *account,
                 const struct check_marks *marks);
