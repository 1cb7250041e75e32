// pay_records.h — the records of a Positive Pay file, one line each in a bank's layout: a
// check's record (an issue or a void), and the header and trailer records that carry what
// the file holds. Amounts from cents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "check_money.h"
#include "log_date.h"
#include "pay_layout.h"

struct pay_record {
    bool is_void;
    const char *number;      // UTF-8
    struct log_day day;      // of the date field
    struct log_day void_day; // of the void-date field, on a void
    money_cents cents;
    const char *payee; // UTF-8
};

// What the header and trailer records tell of the file.
struct pay_totals {
    long count = 0;        // the check records that the layout's totals take
    money_cents cents = 0; // their amounts
    int64_t numbers = 0;   // the sum of their check numbers
    long records = 0;      // every record of the file, header and trailer records too
};

// The record's line and its CR LF appended to *line. False, with what does not fit in
// problem, when a value is too long for its field or a number is not figures where zeros
// fill it; *cut tells that the payee was cut to its width.
bool pay_record_line(const struct pay_layout *layout, const struct pay_record *r,
                     const char *account, std::string *line, bool *cut, char *problem, size_t size);

// A header's or a trailer's line, of these fields, appended to *line; false as above.
bool pay_summary_line(const struct pay_layout *layout, const std::vector<pay_field> &fields,
                      const struct pay_totals *t, const char *account, const struct log_day *today,
                      std::string *line, char *problem, size_t size);

// The payee as upper-case ASCII, accents taken off, other characters blanks.
std::string payee_ascii(const char *payee);
