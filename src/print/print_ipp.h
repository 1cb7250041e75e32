// print_ipp.h — the destination as libcups reaches it, and the few IPP requests that the
// print service's jobs need. Only print_service.cpp calls these.
#pragma once

#include <cups/cups.h>

#include <cstddef>

#include "print_route.h"

enum { PRINT_TEXT_SIZE = 256 };

// The destination of the run and the connection of the job in hand.
struct print_dest {
    cups_dest_t *dest;
    bool address;           // an ipp:// or ipps:// printer, reached directly
    char uri[HTTP_MAX_URI]; // the printer-uri of every request
    char resource[HTTP_MAX_URI];
    http_t *http; // open between ipp_connect and ipp_disconnect
};

// What the service says of a job and of its printer at one look.
struct print_look {
    bool answered;     // both requests were answered
    int job_state;     // IPP job-state, 0 when not known
    int printer_state; // IPP printer-state, 0 when not known
    bool accepting;    // printer-is-accepting-jobs
    char printer_message[PRINT_TEXT_SIZE];
    char job_message[PRINT_TEXT_SIZE];
    char job_reason[PRINT_TEXT_SIZE]; // the first job-state-reasons keyword but "none"
    char error[PRINT_TEXT_SIZE];      // libcups's last error, when a request failed
};

// Each returns false with the reason (libcups's words) when it fails.
bool ipp_find(struct print_dest *d, const char *name, char *reason, size_t size);
bool ipp_connect(struct print_dest *d, int timeout_s, char *reason, size_t size);
void ipp_disconnect(struct print_dest *d);
// The route that the destination's formats and make and model give for asked.
bool ipp_route(struct print_dest *d, enum print_format asked, enum print_route *route, char *reason,
               size_t size);
// Creates the job and sends its one document; *job is its id once it was created, even
// when sending the document failed.
bool ipp_submit(struct print_dest *d, const char *title, const char *format, bool pdf_page,
                int paper, const char *bytes, size_t length, int *job, char *reason, size_t size);
void ipp_look(struct print_dest *d, int job, struct print_look *look);
void ipp_cancel(struct print_dest *d, int job);
