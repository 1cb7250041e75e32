// check_print.h — printing a check and the printer jobs around it: the booking, the one
// PCL job of a check at the printer layout, the retry after a failure and the message
// that tells the user about it.
#pragma once

#include <cstdio>

#include "console.h"

struct session;

// The printer's jobs in a run: where they go, what an earlier job that failed has left on
// the printer, and where the job being sent began.
struct printer_job {
    FILE *prn = stdprn;
    enum {
        CLEAN,      // nothing: the last job ended with its reset, or none went out
        FRAGMENT,   // part of a job, on the loaded check, until the job is sent whole
        RESET_OWED, // a cancelled fragment whose reset could not be sent
    } left = CLEAN;
    unsigned long job_start = 0; // the printer's byte count when the job began
};

// Books, asks for the check to be loaded and prints it; 0 when the job reached the
// printer, 1 when the user cancelled after a printer failure (booking undone).
int print_check(struct session *s);

// What the user is told when the printer or the log fails: before, the reason for error
// (cut to fit) and after, on one row of the message bar.
int failure_message(const char *before, int error, const char *after);
int failure_text(const char *before, const char *reason, const char *after);
// Around every printer job. The start first deals with what an earlier job that failed
// left on the printer: a check job (placed: every command an absolute position) is sent
// again onto its fragment after the normal pitch; any other job, or one after a cancelled
// fragment, comes after a reset that ends the fragment's page. False when even that
// fails. The end gives 0, or the errno of the failure (EIO if none).
bool printer_begin(struct printer_job *p, bool placed);
int printer_end(struct printer_job *p, bool failed);
// Says the printer failed; 1 when the user asks for the job to be sent again. On a cancel
// the fragment of the job, if any, is ended at once.
int printer_retry(struct printer_job *p, int error);
// The same, in the print service's words; p null: no job on PRN to settle.
int printer_retry_text(struct printer_job *p, const char *reason);
// A job whose fate the print service could not tell: the user, who can look at the
// printer, says. 'P' when it printed, 'R' to print it again, 0 to give it up.
int printer_may_have_printed(const char *what, const char *reason);
// Sends the reset that a fragment still needs, without waiting long for the printer; if
// it cannot go, the next job begins with it.
void printer_settle(struct printer_job *p);
