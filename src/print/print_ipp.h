// print_ipp.h — the destination as libcups reaches it, and the few IPP requests that the
// print service's jobs need, each bounded by the wait it belongs to: the time left (the
// connection included) and the user or a signal giving the wait up, heard every 50 ms while
// a request is in flight. Only print_module.cpp calls these.
#pragma once

#include <cups/cups.h>

#include <csignal>
#include <cstddef>

#include "print_fate.h"
#include "print_route.h"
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
// True once the wait is over: its time is up, or it was given up (checked now).
bool watch_over(struct print_watch *w);
// Waits up to ms, less when the time is up sooner; the user may give the wait up meanwhile.
void watch_pause(struct print_watch *w, unsigned ms);

// The destination of the run and the connection of the job in hand.
struct print_dest {
    cups_dest_t *dest;
    bool address;           // an ipp:// or ipps:// printer, reached directly
    char uri[HTTP_MAX_URI]; // the printer-uri of every request
    char resource[HTTP_MAX_URI];
    http_t *http;              // open between ipp_connect and ipp_disconnect
    struct print_watch *watch; // the wait that the requests on http belong to
};

// A connection to dest, or to the print service itself for a null dest, made within w:
// null with the reason when it cannot be made. resource gets the dest's resource.
http_t *print_connect(cups_dest_t *dest, bool service, const char *name, struct print_watch *w,
                      char *resource, size_t resource_size, char *reason, size_t size);

// Each returns false with the reason, in the user's words, when it fails.
bool ipp_find(struct print_dest *d, const char *name, struct print_watch *w, char *reason,
              size_t size);
bool ipp_connect(struct print_dest *d, struct print_watch *w, char *reason, size_t size);
void ipp_disconnect(struct print_dest *d);
// The requests on the connection belong to w from now on.
void ipp_watch(struct print_dest *d, struct print_watch *w);
// The route that the destination's formats and make and model give for asked.
bool ipp_route(struct print_dest *d, enum print_format asked, enum print_route *route, char *reason,
               size_t size);
// Creates the job and sends its one document; *job is its id once it was created, even
// when sending the document failed.
bool ipp_submit(struct print_dest *d, const char *title, const char *format, bool pdf_page, bool a4,
                const char *bytes, size_t length, int *job, char *reason, size_t size);
void ipp_look(struct print_dest *d, int job, struct print_look *look);
// True when the service answered the cancel, whatever it said (a job that has ended
// already cannot be cancelled: the look tells its fate).
bool ipp_cancel(struct print_dest *d, int job);
