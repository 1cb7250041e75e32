// check_print.h — printing a check and the printer jobs around it: the booking, the one
// PCL job of a check at the printer layout, the retry after a failure and the message
// that tells the user about it.
#pragma once

#include <cstdio>

struct check_layout;
struct form;
struct session;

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
bool printer_begin(bool placed);
int printer_end(bool failed);
// Says the printer failed; 1 when the user asks for the job to be sent again. On a cancel
// the fragment of the job, if any, is ended at once.
int printer_retry(int error);
int printer_retry_text(const char *reason); // the same, in the print service's words
// Sends the reset that a fragment still needs, without waiting long for the printer; if
// it cannot go, the next job begins with it.
void printer_settle(void);
// The commands of one check's job to stdprn, in the order the printer needs them, at the
// positions of layout; it stops at the first write that fails and returns true then.
bool write_check_job(const struct check_layout *layout, const struct form *c);
bool write_check_job_to(FILE *prn, const struct check_layout *layout, const struct form *c);
