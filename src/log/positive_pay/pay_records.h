// pay_records.h — the Positive Pay file: an issue record for each check and a void
// record for each void, in a bank's layout, amounts from cents.
#pragma once

#include <string>
#include <vector>

#include "check_money.h"
#include "log_date.h"
#include "pay_layout.h"

struct pay_record {
    bool is_void;
    std::string number;
    struct log_day day;
    money_cents cents;
    std::string payee; // UTF-8
};

// The file's lines (CR LF each) into *out: the header, the records, the trailer. False,
// with what does not fit in problem, when a value is too long for its field or a number
// is not figures where zeros fill it; nothing is to be written then.
bool positive_pay_lines(const struct pay_layout *layout, const char *account,
                        const std::vector<pay_record> &records, const struct log_day *today,
                        std::string *out, char *problem, size_t size);

// The payee as upper-case ASCII, accents taken off, other characters blanks.
std::string payee_ascii(const std::string &payee);
