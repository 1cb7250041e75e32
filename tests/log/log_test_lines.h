// log_test_lines.h — a log line written the way the check writer writes one, for the
// register's tests: number in 8, date in 15, payee in 40, amount right-aligned in 12, memo
// in 20, one blank between, and the line's end.
#pragma once

#include <string>

inline std::string blanks(size_t n) { return std::string(n, ' '); }

inline std::string line_of(const std::string &number, const std::string &date,
                           const std::string &payee, const std::string &amount,
                           const std::string &memo, const char *end = "\r\n")
{
    auto left = [](const std::string &s, size_t w) {
        return s + blanks(s.size() < w ? w - s.size() : 0);
    };
    return left(number, 8) + " " + left(date, 15) + " " + left(payee, 40) + " " +
           blanks(12 - amount.size()) + amount + " " + left(memo, 20) + end;
}
