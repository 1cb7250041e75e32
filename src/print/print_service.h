// print_service.h — printing through the system's print service: one named job per
// document, submitted with libcups and waited for until the service says it was printed.
#pragma once

#include <cstddef>

#include "print_options.h"

enum { PRINT_REASON_SIZE = 256 };

// Takes the settings for the run. Unless the user gave the format, it asks the destination
// what it takes and chooses the route, within the --printer-timeout: 0, or -1 with the
// reason when the destination cannot be reached or takes nothing that we send. Does
// nothing for an empty destination.
int print_service_start(const struct print_settings *s, char *reason, size_t size);

// True once print_service_start took a destination: the jobs go to the service.
bool print_service_on(void);

enum print_outcome {
    PRINT_DONE,     // the service says the job completed: it is on paper
    PRINT_FAILED,   // not printed, as the service confirms: refused, or cancelled or aborted
                    // with no page done; R may send it again
    PRINT_GIVEN_UP, // give_up said so, or a signal to end came; cancelled, and not printed
    PRINT_UNKNOWN,  // its end could not be learned in time (the service does not answer, the
                    // cancel is not confirmed, a page was done): it may have printed
};

// Called while the job is waited for: waits at most ms (0: only looks), and says whether
// the user gives the job up.
typedef bool (*print_give_up)(unsigned ms);

// Sends one job named title with the PCL bytes (as PDF where the route says so) and waits
// for it, each request within the time left of the --printer-timeout, give_up heard every
// 50 ms. After any failure, and when the job is given up, the job is cancelled and its end
// waited for, again within --printer-timeout, so that the outcome is the job's fate: a job
// that completed meanwhile is PRINT_DONE whatever the failure was. A destination that no
// longer takes new jobs is no failure of this one. reason holds what happened, in the
// user's words, for PRINT_FAILED and PRINT_UNKNOWN. A hang-up, SIGTERM or SIGINT during
// the wait cancels the job at once and is then let through.
enum print_outcome print_service_job(const char *title, const char *bytes, size_t length,
                                     print_give_up give_up, char *reason, size_t size);

// The id of the job that print_service_job created last, from the moment the service gave
// it (the give_up calls of the job's wait already see it), 0 before.
int print_service_job_id(void);

// What the destination says now of a job, an earlier run's whose end was never learned.
enum print_job_state {
    PRINT_JOB_COMPLETED,   // on paper
    PRINT_JOB_ENDED,       // canceled or aborted with no page done
    PRINT_JOB_PAGE_DONE,   // canceled or aborted after a page was done: perhaps on paper
    PRINT_JOB_PENDING,     // not ended yet: pending, held, printing or stopped
    PRINT_JOB_GONE,        // the destination no longer knows the job
    PRINT_JOB_UNREACHABLE, // no answer: reason says why
};

// Asks dest about job within timeout_s, loading the module if need be (a run that prints
// to PRN stays one: print_service_on is still false).
enum print_job_state print_service_job_state(const char *dest, int job, int timeout_s, char *reason,
                                             size_t size);
