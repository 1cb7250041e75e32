// test_waits.cpp — how long the terminal's waits last: each to a deadline, a wait that
// follows another within its own length counting from the end of that one, and never a
// wait that ends early.
#include <ctime>
#include <gtest/gtest.h>
#include <vector>

#include "console_internal.h"
#include "console_tty.h"

namespace {

long long ns(struct timespec t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct timespec at(long long n)
{
    return timespec{static_cast<time_t>(n / 1000000000LL), static_cast<long>(n % 1000000000LL)};
}

TEST(Waits, ADeadlineCountsFromTheLastWaitWhenThatJustEnded)
{
    const long long ms = 1000000LL, base = 5000000000LL;
    struct wait_case {
        const char *name;
        long long now, last; // 0: no last wait (a key was read)
        unsigned length_ms;
        long long deadline;
    };
    const std::vector<wait_case> cases = {
        {"first wait: from now", base, 0, 10, base + 10 * ms},
        {"after a step's drawing: from the last end", base + ms / 5, base, 10, base + 10 * ms},
        {"drawing took almost the whole step", base + 9 * ms, base, 10, base + 10 * ms},
        {"busy longer than the wait: from now", base + 10 * ms, base, 10, base + 20 * ms},
        {"long after the last: from now", base + 900 * ms, base, 10, base + 910 * ms},
        {"a carry into the seconds", base + 999 * ms, base + 995 * ms, 10, base + 1005 * ms},
        {"a zero wait", base, base - ms, 0, base},
    };
    for (const auto &c : cases) {
        struct timespec deadline =
            tty_wait_deadline(at(c.now), c.last ? at(c.last) : timespec{}, c.length_ms);
        EXPECT_EQ(ns(deadline), c.deadline) << c.name;
        EXPECT_LT(deadline.tv_nsec, 1000000000L) << c.name;
    }
}

// Whatever the chaining, a run of waits with work between them never ends before the sum
// of their lengths (how much later it ends depends on the machine and is not asserted).
TEST(Waits, AChainOfWaitsLastsAtLeastItsLength)
{
    con.tty.hangup = 0;
    con.tty.waited_until = timespec{};
    struct timespec start {
    }, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int step = 0; step < 20; step++) {
        struct timespec busy {};
        clock_gettime(CLOCK_MONOTONIC, &busy);
        while (true) { // a frame's drawing: 1 ms of work
            struct timespec now {};
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (ns(now) - ns(busy) >= 1000000LL)
                break;
        }
        term_sleep(5);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    EXPECT_GE(ns(end) - ns(start), 20 * 5 * 1000000LL);
}

} // namespace
