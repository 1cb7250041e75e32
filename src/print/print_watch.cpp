// print_watch.cpp — the waits: each until its time is up, unless the user or a signal gives
// it up, and every request on a connection hears its wait through libcups's timeout
// callback.
#include <unistd.h>

#include <initializer_list>

#include "now_ms.h"
#include "print_watch.h"

long long watch_left_ms(const struct print_watch *w) { return w->end_ms - now_ms(); }

void watch_start(struct print_watch *w, int timeout_s, print_give_up give_up,
                 const sigset_t *ending)
{
    w->end_ms = now_ms() + timeout_s * 1000LL;
    w->timeout_s = timeout_s;
    w->give_up = give_up;
    w->ending = ending;
    w->given_up = false;
}

bool watch_ending(const sigset_t *ending)
{
    if (ending == nullptr)
        return false;
    sigset_t pending;
    sigpending(&pending);
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        if (sigismember(ending, sig) && sigismember(&pending, sig))
            return true;
    return false;
}

bool watch_over(struct print_watch *w)
{
    if (!w->given_up && (watch_ending(w->ending) || (w->give_up != nullptr && w->give_up(0))))
        w->given_up = true;
    return w->given_up || now_ms() >= w->end_ms;
}

void watch_pause(struct print_watch *w, unsigned ms)
{
    long long left = w->end_ms - now_ms();
    unsigned wait = left <= 0 ? 0 : left < ms ? static_cast<unsigned>(left) : ms;
    if (w->give_up != nullptr && w->give_up(wait))
        w->given_up = true;
    else if (w->give_up == nullptr)
        usleep(wait * 1000);
}

static int keep_waiting(http_t *, void *watch)
{
    return watch_over(static_cast<struct print_watch *>(watch)) ? 0 : 1;
}

void watch_http(http_t *http, struct print_watch *w)
{
    httpSetTimeout(http, 0.05, keep_waiting, w); // heard every 50 ms
}
