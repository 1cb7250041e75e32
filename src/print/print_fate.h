// print_fate.h — what one look at a job says of its fate, and the words the user is told:
// a job is printed once the service says it completed, and not printed only once it ended
// with no page done; anything else is waited for, and a failure is what makes the program
// cancel the job and wait for the service to confirm its end.
#pragma once

#include <cstddef>

enum { PRINT_TEXT_SIZE = 256 };

// What the service says of a job and of its printer at one look.
struct print_look {
    bool answered;     // both requests were answered
    int job_state;     // IPP job-state, 0 when not known
    int impressions;   // job-impressions-completed, -1 when the service does not report it
    int printer_state; // IPP printer-state, 0 when not known
    bool accepting;    // printer-is-accepting-jobs: new jobs only, never the one it holds
    char printer_message[PRINT_TEXT_SIZE];
    char printer_reason[PRINT_TEXT_SIZE]; // the first printer-state-reasons keyword but "none"
    char job_message[PRINT_TEXT_SIZE];
    char error[PRINT_TEXT_SIZE]; // why a request failed, in the user's words
};

enum print_verdict {
    PRINT_GOES_ON,    // pending, printing, or the service did not answer this time
    PRINT_COMPLETED,  // on paper
    PRINT_ENDED,      // canceled or aborted with no page done: not on paper
    PRINT_PAGE_DONE,  // canceled or aborted after a page was done: perhaps on paper
    PRINT_JOB_FAILED, // held, or its printer stopped: to be cancelled
};

// The verdict of one look, and for all but PRINT_GOES_ON and PRINT_COMPLETED the reason.
enum print_verdict print_judge(const struct print_look *look, char *reason, size_t size);

// Why a connection or a request failed, in the user's words: the time ran out, the host
// has no address, the connection was refused (for the print service itself: it is not
// running), or the system's words for errno.
enum print_failure {
    PRINT_NO_ANSWER,   // the time ran out with no answer
    PRINT_NO_HOST,     // the name has no address
    PRINT_REFUSED,     // nothing listens there
    PRINT_OTHER_ERROR, // errno, or the service's own words
};
void print_failure_words(enum print_failure what, const char *name, int timeout_s, bool service,
                         const char *other, char *reason, size_t size);
