// log_today.cpp — today's date: the local clock's, unless a test has set a day of its own.
#include "log_today.h"

#include <ctime>

static struct log_day set_day; // year 0: the clock's

struct log_day log_today()
{
    if (set_day.year != 0)
        return set_day;
    time_t now = time(nullptr);
    struct tm t {};
    if (localtime_r(&now, &t) == nullptr)
        return log_day{0, 0, 0};
    return log_day{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

void log_today_set(const struct log_day *day) { set_day = day != nullptr ? *day : log_day{}; }
