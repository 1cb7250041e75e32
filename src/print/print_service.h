// print_service.h — printing through the system's print service: one named job per
// document, submitted with libcups and waited for until the service says it was printed.
#pragma once

#include <cstddef>

#include "print_options.h"

enum { PRINT_REASON_SIZE = 256 };

// Takes the settings for the run. Unless the user gave the format, it asks the destination
// what it takes and chooses the route: 0, or -1 with the reason when the destination
// cannot be reached or takes nothing that we send. Does nothing for an empty destination.
int print_service_start(const struct print_settings *s, char *reason, size_t size);

// True once print_service_start took a destination: the jobs go to the service.
bool print_service_on(void);

enum print_outcome {
    PRINT_DONE,     // the service says the job completed
    PRINT_FAILED,   // refused, aborted, held, cancelled by others, stopped, gone, too slow
    PRINT_GIVEN_UP, // give_up said so, or a signal to end came; the job is cancelled
};

// Called while the job is waited for: waits at most ms, and says whether the user gives
// the job up.
typedef bool (*print_give_up)(unsigned ms);

// Sends one job named title with the PCL bytes (as PDF where the route says so) and waits
// for it. A job that is not printed is cancelled at the service before this returns, so
// that it can never print later; reason then holds the service's own words. A hang-up,
// SIGTERM or SIGINT during the wait cancels the job and is then let through.
enum print_outcome print_service_job(const char *title, const char *bytes, size_t length,
                                     print_give_up give_up, char *reason, size_t size);
