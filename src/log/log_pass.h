// log_pass.h — a pass over the log for a run: its lines read one at a time (a Ctrl-Z
// ends them), each told a check or a damaged line, the checks chosen by their dates for
// the format asked for, and the counts of what was read, written and skipped.
#pragma once

#include <cstdio>

#include "log_export.h"
#include "log_line.h"
#include "log_options.h"
#include "log_void.h"

struct run_counts {
    long lines = 0, written = 0, outside = 0, skipped = 0;
    bool damaged = false;
};

struct log_reader {
    FILE *in;
    const char *name; // as the messages call it
    char *line = nullptr;
    size_t capacity = 0;
    bool ended = false; // a Ctrl-Z ends the log, as it ends a DOS text file
};

// A line of the log: a check, or why it is none.
struct log_entry {
    struct log_check check;
    const char *damage;
};

// The next line without its LF, as length bytes in r->line; false at the end.
bool log_next_line(struct log_reader *r, size_t *length);
// The next line of the log in *entry, a check or why it is none; false at the end.
bool log_read_entry(struct log_reader *r, struct run_counts *n, log_entry *entry);

// Each tells on err what it leaves out; err is nullptr in a pass that tells nothing.
// True, told, for a damaged line.
bool entry_damaged(const log_entry &entry, struct run_counts *n, FILE *err,
                   const struct log_reader *r);
// True for a check to write, counted; c->check takes the day it is written with.
bool check_chosen(export_check *c, const struct void_book *book, const struct log_options *o,
                  struct run_counts *n, FILE *err, const struct log_reader *r);

// The ending of a counted word: "1 line", "2 lines".
const char *plural(long count);

// The log that could not be read to its end told: the status 2.
int log_unread(FILE *err, const struct log_reader *r);
// The counts told, and the status: 2 when the output was not written (write_error tells
// why; no counts then), 1 after a damaged line or when the reconciliation has a check to
// look at.
int run_finish(FILE *err, const struct run_counts *n, const struct log_options *o, bool written,
               int write_error, bool look);
