// print_watch.h — one wait of the print service: the time left, the connection and every
// request included, and the user or a signal giving the wait up, heard every 50 ms while a
// request is in flight.
#pragma once

#include <cups/cups.h>

#include <csignal>

#include "print_service.h"

// One wait: until end_ms on the monotonic clock, unless give_up or an ending signal ends it.
struct print_watch {
    long long end_ms;
    int timeout_s;          // what end_ms was set from, for the words "no answer in N s"
    print_give_up give_up;  // null: nobody at a keyboard
    const sigset_t *ending; // signals held back that end the run, or null
    bool given_up;          // the user or a signal ended the wait
};

void watch_start(struct print_watch *w, int timeout_s, print_give_up give_up,
                 const sigset_t *ending);
long long watch_left_ms(const struct print_watch *w);
// True when one of the ending signals (held back) has come.
bool watch_ending(const sigset_t *ending);
// True once the wait is over: its time is up, or it was given up (checked now).
bool watch_over(struct print_watch *w);
// Waits up to ms, less when the time is up sooner; the user may give the wait up meanwhile.
void watch_pause(struct print_watch *w, unsigned ms);
// Every request on http hears w from now on: it is given up once w is over.
void watch_http(http_t *http, struct print_watch *w);
