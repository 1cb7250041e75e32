// console_term_device.cpp — the terminal as the console's device: the table of its entries,
// and the waits, which sleep to a deadline and hear the signals meanwhile, the bell and the
// clock.
#include <cerrno>
#include <ctime>
#include <poll.h>

#include "console_state.h"
#include "console_tty.h"

static void term_bell(void)
{
    if (con.tty.out >= 0)
        tty_write("\a", 1);
}

static long long nanoseconds(struct timespec t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct timespec tty_wait_deadline(struct timespec now, struct timespec last, unsigned ms)
{
    long long wait = static_cast<long long>(ms) * 1000000LL;
    long long start = nanoseconds(now);
    if (last.tv_sec != 0 && start - nanoseconds(last) < wait)
        start = nanoseconds(last);
    long long end = start + wait;
    return timespec{static_cast<time_t>(end / 1000000000LL), static_cast<long>(end % 1000000000LL)};
}

// A wait sleeps to a deadline on the monotonic clock, so that it lasts exactly as long as
// it should however often a signal wakes it, and a chain of waits (an animation) does not
// drift: see tty_wait_deadline.
void term_sleep(unsigned ms)
{
    if (con.tty.hangup)
        return; // nobody is watching: get to the next key read, which ends the run
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    struct timespec deadline = tty_wait_deadline(now, con.tty.waited_until, ms);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
        if (tty_handle_events())
            return; // the terminal is gone: the next key read ends the run
    con.tty.waited_until = deadline;
}

// The printer's wait hears the signals too: a resize redraws the screen meanwhile.
static int term_wait_writable(int fd, int ms)
{
    struct pollfd fds[2] = {{fd, POLLOUT, 0}, {con.tty.wake_fd, POLLIN, 0}};
    int ready = poll(fds, con.tty.wake_fd >= 0 ? 2 : 1, ms);
    if (ready < 0)
        return errno == EINTR ? PORT_INTERRUPTED : PORT_WRITABLE; // the write says what is wrong
    if (ready == 0)
        return PORT_TIMED_OUT;
    if (fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL))
        return PORT_WRITABLE;
    tty_drain_wake();
    if (tty_handle_events())
        return KEY_HANGUP;
    return PORT_INTERRUPTED;
}

// The speaker's tone is the terminal's bell, and the end of a tone nothing to send.
static void term_sound(unsigned) { term_bell(); }
static void term_nosound(void) {}

void system_today(struct date *today)
{
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    today->da_year = static_cast<int16_t>(local.tm_year + 1900);
    today->da_day = static_cast<int8_t>(local.tm_mday);
    today->da_mon = static_cast<int8_t>(local.tm_mon + 1);
}

const console_device terminal_device = {
    .attach = term_attach,
    .read_key = term_read_key,
    .read_key_within = term_read_key_within,
    .wait = term_sleep,
    .wait_writable = term_wait_writable,
    .sound = term_sound,
    .nosound = term_nosound,
    .bell = term_bell,
    .refresh = term_refresh,
    .today = system_today,
};
