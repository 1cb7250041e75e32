// log_pass.h — a pass over the log: its lines read one at a time (a Ctrl-Z ends them),
// each told a check or a damaged line, with the counts of what was read and skipped.
#pragma once

#include <cstdio>

#include "log_line.h"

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

// True, told on err (nullptr in a pass that tells nothing), for a damaged line.
bool entry_damaged(const log_entry &entry, struct run_counts *n, FILE *err,
                   const struct log_reader *r);

// "veldran-log: NAME:LINE: what" on err; nothing when err is nullptr.
void log_warn(FILE *err, const struct log_reader *r, long line, const char *what);
