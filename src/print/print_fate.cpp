// print_fate.cpp — the verdict of a look at a job, and what went wrong in the user's words.
#include "print_fate.h"

#include <cups/ipp.h>

#include <cstdio>

// Turns one look at a job into a verdict and, where the verdict needs one, a reason in plain
// words. print_judge weighs the job's state first and the printer's only when the job's own
// settles nothing; its helpers word a stopped printer and a job that ended early.
// print_failure_words does the same for a connection or request that failed. Nothing is kept
// between calls, and PRINT_GOES_ON and PRINT_COMPLETED leave reason untouched.
static void say(char *reason, size_t size, const char *text) { snprintf(reason, size, "%s", text); }

static void stopped_words(const struct print_look *look, char *reason, size_t size)
{
    const char *why =
        look->printer_message[0] != '\0' ? look->printer_message : look->printer_reason;
    if (why[0] == '\0')
        say(reason, size, "the printer is stopped");
    else
        snprintf(reason, size, "the printer is stopped (%s)", why);
}

static enum print_verdict ended(const struct print_look *look, char *reason, size_t size)
{
    bool aborted = look->job_state == IPP_JSTATE_ABORTED;
    // An unreported count is -1 and goes the same way as 0; from 1 page on the verdict is
    // PRINT_PAGE_DONE, for a cancel as for an abort.
    if (look->impressions > 0) {
        say(reason, size,
            aborted ? "the printer gave the job up after a page" : "canceled after a page");
        return PRINT_PAGE_DONE;
    }
    if (!aborted)
        say(reason, size, "the job was canceled");
    else if (look->printer_message[0] != '\0')
        snprintf(reason, size, "the printer gave the job up: %s", look->printer_message);
    else
        say(reason, size, "the printer gave the job up");
    return PRINT_ENDED;
}

enum print_verdict print_judge(const struct print_look *look, char *reason, size_t size)
{
    if (!look->answered)
        return PRINT_GOES_ON;
    switch (look->job_state) {
    case IPP_JSTATE_COMPLETED: return PRINT_COMPLETED;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED: return ended(look, reason, size);
    case IPP_JSTATE_HELD: say(reason, size, "the job is held"); return PRINT_JOB_FAILED;
    default: break;
    }
    // Reached by a job that is pending, printing, stopped or of unknown state 0: a stopped printer
    // fails it, though the job itself has not ended.
    if (look->printer_state == IPP_PSTATE_STOPPED) {
        stopped_words(look, reason, size);
        return PRINT_JOB_FAILED;
    }
    return PRINT_GOES_ON;
}

void print_failure_words(enum print_failure what, const char *name, int timeout_s, bool service,
                         const char *other, char *reason, size_t size)
{
    switch (what) {
    case PRINT_NO_ANSWER: snprintf(reason, size, "no answer in %d s", timeout_s); return;
    case PRINT_NO_HOST: snprintf(reason, size, "no such host %s", name); return;
    case PRINT_REFUSED:
        say(reason, size, service ? "the print service is not running" : "connection refused");
        return;
    case PRINT_OTHER_ERROR: say(reason, size, other); return;
    }
}
