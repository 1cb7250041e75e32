// cal_service.cpp — the calibration page and the specimen check through the print service:
// the same job as for PRN, made in memory, sent as one named job and waited for.
#include <cstdlib>
#include <unistd.h>

#include "cal_page.h"
#include "check_form.h"
#include "check_job.h"
#include "check_layout.h"
#include "print_service.h"

// Nobody at a keyboard to give the job up: only the timeout or a signal ends the wait.
static bool wait_only(unsigned ms)
{
    usleep(ms * 1000);
    return false;
}

// The job's bytes in memory; false when a write failed.
static bool make_job(bool check, char **bytes, size_t *length)
{
    struct check_layout layout;
    if (check && !cal_read_layout(&layout))
        return false;
    FILE *memory = open_memstream(bytes, length);
    if (memory == nullptr)
        return false;
    bool failed;
    if (check) {
        struct form c;
        cal_specimen_texts(&c);
        failed = cal_specimen_job(memory, &layout, &c);
    } else {
        failed = cal_page(memory) < 0;
    }
    return fclose(memory) == 0 && !failed;
}

int cal_print_service(const struct print_settings *s, bool check)
{
    char reason[PRINT_REASON_SIZE];
    char *bytes = nullptr;
    size_t length = 0;
    bool made = make_job(check, &bytes, &length);
    enum print_outcome outcome = PRINT_FAILED;
    if (made && print_service_start(s, reason, sizeof reason) == 0)
        outcome = print_service_job(check ? "specimen check" : "calibration page", bytes, length,
                                    wait_only, reason, sizeof reason);
    free(bytes);
    if (!made)
        return 1; // what was wrong is told already
    if (outcome == PRINT_UNKNOWN) {
        fprintf(stderr, "veldran-cal: printer %s: the page may have printed (%s)\n", s->dest,
                reason);
        return 1;
    }
    if (outcome != PRINT_DONE) {
        fprintf(stderr, "veldran-cal: printer %s: %s\n", s->dest, reason);
        return 1;
    }
    return 0;
}
