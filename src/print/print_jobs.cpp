// print_jobs.cpp — the fate of a job that an earlier run sent and never learned the end of:
// one look at it on the destination, which may be another one than this run's.
#include "print_jobs.h"

#include <cstdio>
#include <cstring>

#include "print_ipp.h"

static enum print_job_state state_of(const struct print_look *look)
{
    switch (look->job_state) {
    case IPP_JSTATE_COMPLETED: return PRINT_JOB_COMPLETED;
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED: return look->impressions > 0 ? PRINT_JOB_PAGE_DONE : PRINT_JOB_ENDED;
    default: return PRINT_JOB_PENDING;
    }
}

enum print_job_state print_job_state_of(const char *dest, int job, int timeout_s, char *reason,
                                        size_t size)
{
    snprintf(reason, size, "no answer");
    struct print_watch w;
    watch_start(&w, timeout_s, nullptr, nullptr);
    struct print_dest d;
    memset(&d, 0, sizeof d);
    enum print_job_state state = PRINT_JOB_UNREACHABLE;
    if (ipp_find(&d, dest, &w, reason, size) && ipp_connect(&d, &w, reason, size)) {
        struct print_look look;
        ipp_look(&d, job, &look);
        if (look.answered)
            state = state_of(&look);
        else if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            state = PRINT_JOB_GONE; // the job request failed: the printer was not asked
        else
            snprintf(reason, size, "%s", look.error);
    }
    ipp_disconnect(&d);
    if (d.dest != nullptr)
        cupsFreeDests(1, d.dest);
    return state;
}
