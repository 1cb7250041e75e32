// check_printer.h — the printer room: where the check writer's jobs go (PRN, or the print
// service taken at start-up), and the one call that sends a job there and waits for it,
// with the retry and the cancel.
#pragma once

#include <cstdio>

#include "console.h"
#include "print_options.h"

// The printer options of the command line; an empty destination prints to PRN.
extern struct print_settings printer_settings;

// At start-up, after VELDRAN.CFG is read and before the terminal is taken: the jobs an
// earlier run left in CHECK.JOBS are settled (check_jobs.h), then a destination that cannot
// be reached, or takes nothing we send, is told on stderr and ends the run with status 2.
void start_printer(void);

// The printer's jobs in a run: where they go, what an earlier job that failed has left on
// the printer, and where the job being sent begins and ends.
struct printer_job {
    FILE *prn = stdprn;
    enum {
        CLEAN,      // nothing: the last job ended with its reset, or none went out
        FRAGMENT,   // part of a job, on the loaded check, until the job is sent whole
        RESET_OWED, // a cancelled fragment whose reset could not be sent, or a job that an
                    // earlier run left without its end
    } left = CLEAN;
    // The printer's byte counts where the job being sent begins and where it will end; the
    // same count while none is being sent.
    unsigned long job_start = 0, job_end = 0;
    bool sent = false; // a byte of the last job sent went out, printed or not
};

// From start-up on, for PRN (the print service owes nothing): what an earlier run left there
// is learned, a job without its end in PRN, or in the PRN.unfinished that the PDF bridge
// keeps, which this run's first job then begins with a reset; and whatever ends the run
// (its end, ESC, a hang-up, a signal), a reset still owed, or one owed to a job cut off as
// it is being sent, goes out on the way.
void printer_watch(struct printer_job *p);

// Writes a job's bytes into prn; true when a write failed.
typedef bool (*job_writer)(FILE *prn, const void *what);

// One job for the room. A placed job (a check: every command an absolute position) that
// left a fragment on PRN is sent again onto it after the normal pitch; any other job, or
// one after a cancelled fragment, comes after a reset that ends the fragment's page. The
// print service knows the job by its title, and the message bar shows waiting meanwhile.
struct printer_order {
    const char *title;
    const char *name; // on the bar when the service cannot tell whether it printed: "CHECK 12"
    const char *waiting;
    bool placed;
    job_writer write;
    const void *what;
    // A check's CHECK.LOG line: its job through the print service has a record in
    // CHECK.JOBS until the check is recorded (record_check) or given up. Null for the list.
    const char *log_line;
};

// Sends the job that order->write makes of order->what to PRN in one write (made in memory
// first, so that no other session's job comes inside it), or through the print service as
// one named job, and waits for it; after a failure the user is asked to retry (the whole
// job again) or cancel, and a cancel ends PRN's fragment at once. A job whose fate the
// service cannot learn is the user's to say: printed, again, or given up. 0 when it
// printed, 1 when the user gave it up.
int printer_send(struct printer_job *p, const struct printer_order *order);

// Sends the reset that a fragment still needs, without waiting long for the printer; if
// it cannot go, the next job begins with it.
void printer_settle(struct printer_job *p);
