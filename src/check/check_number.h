// check_number.h — the number that the first check of a run offers: 1, the number given
// with --first-number, or with "log" the one after the last numbered check of CHECK.LOG,
// so that pre-numbered check stock goes on from run to run.
#pragma once

#include <cstddef>

// The most and the least that CHECK.LOG's number column (eight places) and the field hold:
// a longer number would break the log line that records the check.
enum : long { FIRST_NUMBER_MOST = 99999999L, FIRST_NUMBER_LEAST = -9999999L };

// The number offered after a check numbered n: n + 1, and 1 again past the eight places, as
// a numbering machine's wheels turn over, rather than a number that the log cannot hold.
long number_after(long n);

struct first_number {
    long number = 1;
    bool from_log = false; // --first-number log: learned at start-up
};

extern struct first_number first_number;

// The handler of --first-number's row (cli.h): N, or log.
bool first_number_take(void *into, const char *name, const char *value, char *problem, size_t size);

// At start-up, before the screen is taken: with from_log, the number after the log at
// path. A log that is there and cannot be read is told on stderr and ends the run with
// status 2: a guessed number would be printed on the stock.
void first_number_learn(struct first_number *first, const char *path);

// The number after the last line of the log whose number (its first column, blanks
// around it taken off) is all digits; 1 when there is none. -1, errno set, when the log
// cannot be read; a log that is not there has none.
long number_after_log(const char *path);
