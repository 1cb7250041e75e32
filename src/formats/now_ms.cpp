// now_ms.cpp — the monotonic clock in milliseconds, for deadlines that a change of the
// system's date cannot move.
#include "now_ms.h"

#include <ctime>

long long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}
