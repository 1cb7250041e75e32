// log_date.cpp — the date texts of the check log as days: a typed month and day with the
// year typed after it, or the system date's month name and day with its year, both with
// the year text at the same place; and the ISO dates of the register's options and output.
#include "log_date.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "log_columns.h"

bool day_is_real(int year, int month, int day)
{
    static const int days_in[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && !leap)
        return day <= 28;
    return day <= days_in[month - 1];
}

// Reads 1 to max_digits digits at *at into *value and moves past them.
static bool read_number(const char **at, int max_digits, int *value, int *digits)
{
    int n = 0, count = 0;
    while (isdigit(static_cast<unsigned char>(**at)) && count < max_digits) {
        n = n * 10 + (**at - '0');
        (*at)++;
        count++;
    }
    if (count == 0 || isdigit(static_cast<unsigned char>(**at)))
        return false;
    *value = n;
    *digits = count;
    return true;
}

// The year as its text gives it: one or two digits as POSIX %y reads them (69 to 99 the
// 1900s, 00 to 68 the 2000s), three digits the year less 1900 as the program once wrote
// it, four digits the year itself. 0 for anything else.
static int year_of(const char *text)
{
    const char *at = text;
    int value = 0, digits = 0;
    if (!read_number(&at, 4, &value, &digits) || *at != '\0')
        return 0;
    if (digits <= 2)
        return log_year_of(value);
    if (digits == 3)
        return 1900 + value;
    return value;
}

// A month's name, whole or cut short to three letters or more, any case, with or without
// a point: "Dec.", "Sept.", "March", "jun". 0 when the letters name no month.
static int month_named(const char **at)
{
    static const char *const names[12] = {"january",   "february", "march",    "april",
                                          "may",       "june",     "july",     "august",
                                          "september", "october",  "november", "december"};
    char word[16];
    size_t n = 0;
    while (isalpha(static_cast<unsigned char>((*at)[n])) && n < sizeof word - 1) {
        word[n] = static_cast<char>(tolower(static_cast<unsigned char>((*at)[n])));
        n++;
    }
    word[n] = '\0';
    if (n < 3 || isalpha(static_cast<unsigned char>((*at)[n])))
        return 0;
    for (int m = 0; m < 12; m++) {
        if (strlen(names[m]) >= n && strncmp(names[m], word, n) == 0) {
            *at += n;
            if (**at == '.')
                (*at)++;
            return m + 1;
        }
    }
    return 0;
}

static void skip_blanks(const char **at)
{
    while (**at == ' ')
        (*at)++;
}

static bool is_separator(char c) { return c == '/' || c == '-' || c == '.'; }

// The month and day as typed or as the system date gave them: "12/25", "1-5", "Dec. 22",
// or with its own year when nothing was typed at the year: "12/25/92". *year stays 0
// when the text holds none.
static bool read_month_day(const char *text, int *month, int *day, int *year)
{
    const char *at = text;
    int digits = 0;
    *year = 0;
    if (isdigit(static_cast<unsigned char>(*at))) {
        if (!read_number(&at, 2, month, &digits) || !is_separator(*at))
            return false;
        at++;
        if (!read_number(&at, 2, day, &digits))
            return false;
        if (is_separator(*at)) {
            at++;
            char year_text[8];
            size_t n = strspn(at, "0123456789");
            if ((n != 2 && n != 4) || at[n] != '\0')
                return false;
            snprintf(year_text, sizeof year_text, "%.*s", static_cast<int>(n), at);
            *year = year_of(year_text);
            at += n;
        }
    } else {
        *month = month_named(&at);
        if (*month == 0)
            return false;
        skip_blanks(&at);
        if (!read_number(&at, 2, day, &digits))
            return false;
    }
    return *at == '\0';
}

// Copies at most count characters of from, without the blanks at either end.
static void trimmed(char *to, size_t size, const char *from, size_t count)
{
    size_t length = strnlen(from, count);
    size_t first = 0;
    while (first < length && from[first] == ' ')
        first++;
    while (length > first && from[length - 1] == ' ')
        length--;
    snprintf(to, size, "%.*s", static_cast<int>(length - first), from + first);
}

bool log_date_read(const char *text, struct log_day *day)
{
    *day = log_day{0, 0, 0};
    char month_day[LOG_DATE_YEAR_AT + 1];
    char year_text[LOG_DATE_WIDTH + 1] = "";
    trimmed(month_day, sizeof month_day, text, LOG_DATE_YEAR_AT);
    if (strnlen(text, LOG_DATE_YEAR_AT) == LOG_DATE_YEAR_AT)
        trimmed(year_text, sizeof year_text, text + LOG_DATE_YEAR_AT, LOG_DATE_WIDTH);
    int month = 0, mday = 0, own_year = 0;
    if (!read_month_day(month_day, &month, &mday, &own_year))
        return false;
    int year = year_text[0] != '\0' ? year_of(year_text) : own_year;
    if (own_year != 0 && year != own_year) // two years that disagree name no day
        return false;
    if (!day_is_real(year, month, mday))
        return false;
    *day = log_day{year, month, mday};
    return true;
}

bool iso_date_read(const char *text, struct log_day *day)
{
    int year = 0, month = 0, mday = 0;
    if (strlen(text) != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (!isdigit(static_cast<unsigned char>(text[i])))
            return false;
    if (sscanf(text, "%4d-%2d-%2d", &year, &month, &mday) != 3 || !day_is_real(year, month, mday))
        return false;
    *day = log_day{year, month, mday};
    return true;
}

static char *figures(char *at, int value, int count) // count figures, zeros before
{
    for (int i = count - 1; i >= 0; i--, value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
    return at + count;
}

// By hand for the common years: every check of a register of a million is written so.
void iso_date_text(const struct log_day *day, char *out, size_t size)
{
    bool plain = day->year > 0 && day->year <= 9999 && day->month >= 0 && day->month <= 99 &&
                 day->day >= 0 && day->day <= 99;
    if (day->year == 0) {
        snprintf(out, size, "%s", "");
    } else if (!plain || size < sizeof "YYYY-MM-DD") {
        snprintf(out, size, "%04d-%02d-%02d", day->year, day->month, day->day);
    } else {
        char *at = figures(out, day->year, 4);
        *at++ = '-';
        at = figures(at, day->month, 2);
        *at++ = '-';
        *figures(at, day->day, 2) = '\0';
    }
}

int day_compare(const struct log_day *a, const struct log_day *b)
{
    if (a->year != b->year)
        return a->year < b->year ? -1 : 1;
    if (a->month != b->month)
        return a->month < b->month ? -1 : 1;
    if (a->day != b->day)
        return a->day < b->day ? -1 : 1;
    return 0;
}

long day_number(const struct log_day *day)
{
    // Days from the civil date, counted from 1 March of year 0 so that leap days come last.
    long y = day->year - (day->month <= 2);
    long era = (y >= 0 ? y : y - 399) / 400;
    long of_era = y - era * 400;
    long of_year = (153 * (day->month + (day->month > 2 ? -3 : 9)) + 2) / 5 + day->day - 1;
    long of_cycle = of_era * 365 + of_era / 4 - of_era / 100 + of_year;
    return era * 146097 + of_cycle - 719468;
}
