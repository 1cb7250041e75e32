// log_today.h — today's date for the whole register, from the local clock, on a seam that
// a test sets to a day of its own.
#pragma once

#include "log_date.h"

// The local day; year 0 when the clock cannot tell it.
struct log_day log_today();

// From now on log_today gives *day; nullptr gives the clock back.
void log_today_set(const struct log_day *day);
