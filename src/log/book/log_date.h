// log_date.h — the dates of the register: the date texts the check writer leaves in its
// log read as days of the calendar, ISO dates read and written, and days compared.
#pragma once

#include <cstddef>

// A day of the calendar; year 0 stands for no day at all.
struct log_day {
    int year, month, day;
};

bool day_is_real(int year, int month, int day);

// The date field of a log line, blanks and all. False, and no day, when the text names no
// real day: free text, a month or day out of range, or no year.
bool log_date_read(const char *text, struct log_day *day);

// "YYYY-MM-DD" naming a real day, and nothing else.
bool iso_date_read(const char *text, struct log_day *day);

// "YYYY-MM-DD", or "" for no day.
void iso_date_text(const struct log_day *day, char *out, size_t size);

// Below, equal or above 0 as a comes before, on or after b.
int day_compare(const struct log_day *a, const struct log_day *b);

// The day counted from 1970-01-01, for the days between two days.
long day_number(const struct log_day *day);
