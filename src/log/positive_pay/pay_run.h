// pay_run.h — the Positive Pay file, written as the log is read: the issue records of the
// checks dated in the period, then the void records of the voids dated in it, in the
// bank's layout, between its header and trailer records. What it keeps grows with the
// voids and the numbers met twice, never with the log.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "log_line.h"
#include "log_pass.h"
#include "log_void.h"
#include "pay_layout.h"
#include "pay_numbers.h"
#include "pay_records.h"

// What a run is asked for: the period, the day of undated checks, the bank's account and
// the layout's file.
struct pay_settings {
    struct log_day since, until, undated_as; // year 0: not given
    struct log_day today;                    // the day the file is made
    const char *bank_account;                // nullptr when not given
    const char *layout;                      // the layout's file; nullptr: the delimited one
    const char *void_name;                   // CHECK.VOID, as the messages call it
};

struct pay_counts {
    long issues = 0, voids = 0, outside = 0, undated = 0;
};

// The last check of a voided number, for its void record.
struct pay_voided {
    int first;         // the number's first void in CHECK.VOID: the one that applies
    bool seen = false; // a check of the number was met
    struct log_check check;
};

// The file being written.
struct pay_file {
    const struct pay_settings *s;
    const std::vector<log_void> *voids;
    FILE *out, *err;
    struct pay_layout layout;
    // The records before the header can be made, or while a record may yet be refused;
    // nullptr when each goes to out as it is made.
    FILE *spool = nullptr;
    std::unordered_map<std::string, pay_voided> voided;
    struct pay_totals totals;
    char not_figures[sizeof(log_check::number)] = ""; // a number the sum of numbers cannot take
    struct pay_numbers issued, cancelled;
    std::vector<std::string> repeated; // told once the file is written
    std::string line;
    bool refused = false; // a record that does not fit: nothing is written
    char problem[256];
    int write_error = 0;
    struct pay_counts n;
};

// The layout read and checked against the voids to write; false, with the status 2 told
// ("nothing written"), when it cannot be. pay_close follows either way.
bool pay_begin(struct pay_file *f, const struct pay_settings *s, const std::vector<log_void> *voids,
               FILE *out, FILE *err);

// A check of the log, in log order: its issue record when it is dated in the period (an
// undated one is named on err), and kept when its number is voided. False once a record
// does not fit or the file cannot be written: the log need be read no further.
bool pay_check(struct pay_file *f, const struct log_check *check, const struct log_reader *r);

// The void records, the header and trailer, the numbers met twice told: the exit status,
// 0, or 1 when an undated check could not be placed or a number has two issue records or
// two void records, or 2 after telling why a record or the file could not be written.
int pay_end(struct pay_file *f);

void pay_close(struct pay_file *f);
