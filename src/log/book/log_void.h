// log_void.h — CHECK.VOID, beside CHECK.LOG: one line a voided check, "%-8s %-10s %s" of
// its number, the day it was voided and the reason (40 characters at most), in code page
// 437 with CR LF like the log. The check writer never reads it; the register appends a
// line whole or not at all, and reads the file for every export.
#pragma once

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "log_columns.h"
#include "log_date.h"
#include "log_line.h"

enum { VOID_REASON_LIMIT = 40 };

struct log_void {
    long line; // in CHECK.VOID, from 1
    char number[LOG_NUMBER_WIDTH * 3 + 1];
    struct log_day day;
    char reason[VOID_REASON_LIMIT * 3 + 1]; // UTF-8
};

// What CHECK.VOID says of the log.
struct void_book {
    bool known = false; // CHECK.VOID was there
    std::vector<log_void> voids;
    std::vector<int> applied; // for each check of the log (damaged lines aside): its void or -1
    std::vector<int> spoiled; // the voids of numbers that the log lacks
};

// The reason typed (UTF-8) into out in code page 437; false for a character it lacks, a
// control character, or more than VOID_REASON_LIMIT characters.
bool void_reason_cp437(const char *reason, char *out, size_t size);

// CHECK.VOID in the folder of the log at log_path.
std::string void_path_of(const char *log_path);

// Reads the voids at path into *voids; a missing file holds none. Returns the lines that
// are no void line, each told on err and skipped; -1 when the file cannot be read.
long voids_read(const char *path, std::vector<log_void> *voids, FILE *err);

// For each check, the void that applies to it or -1: a void applies to the last log line
// with its number, as numbers repeat across runs. Voids that apply to no line (a spoiled
// blank check) are listed in *spoiled.
std::vector<int> voids_applied(const std::vector<log_check> &log,
                               const std::vector<log_void> &voids, std::vector<int> *spoiled);

// The same for a log read twice rather than kept: the first pass shows each check's number
// and place (its index among the checks, or its line: any count that grows along the log),
// the second asks for each check's void.
// What is kept grows with the voids alone.
struct void_place {
    int first;      // the number's first void in CHECK.VOID: the one that applies
    long last = -1; // the place of the last check with the number, -1 while none
};
using void_places = std::unordered_map<std::string, void_place>;

void_places void_places_of(const std::vector<log_void> &voids);
void void_seen(void_places *places, const char *number, long place);
int void_at(const void_places &places, const char *number, long place);
// The voids whose number no check has, in the order of CHECK.VOID.
std::vector<int> voids_spoiled(const void_places &places, const std::vector<log_void> &voids);

// "VOID" and the reason, for the memo of an export.
void void_memo(const struct log_void *v, char *memo, size_t size);

// The whole --void run: the exit status (0, 1 when the number is voided already, 2 when
// the void cannot be written or the reason cannot be).
int void_run(const char *log_path, const char *number, const struct log_day *day,
             const char *reason, FILE *err);
