// print_ipp.h — the destination as libcups reaches it, and the few IPP requests that the
// print service's jobs need, each bounded by the wait it belongs to (print_watch.h). Only
// print_module.cpp calls these.
#pragma once

#include <cups/cups.h>

#include <cstddef>

#include "print_fate.h"
#include "print_route.h"
#include "print_watch.h"

// The destination of the run and the connection of the job in hand.
struct print_dest {
    cups_dest_t *dest;
    bool address;           // an ipp:// or ipps:// printer, reached directly
    char uri[HTTP_MAX_URI]; // the printer-uri of every request
    char resource[HTTP_MAX_URI];
    http_t *http;              // open between ipp_connect and ipp_disconnect
    struct print_watch *watch; // the wait that the requests on http belong to
};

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
bool ipp_submit(struct print_dest *d, const char *title, const char *format, bool pdf_page,
                int paper, const char *bytes, size_t length, int *job, char *reason, size_t size);
// The job's state, and the printer's where the job's state does not explain a wait (or
// always with printer_too); a look at job 0 asks the printer only.
void ipp_look(struct print_dest *d, int job, struct print_look *look, bool printer_too = true);
// True when the service answered the cancel, whatever it said (a job that has ended
// already cannot be cancelled: the look tells its fate).
bool ipp_cancel(struct print_dest *d, int job);
