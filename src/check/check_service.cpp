// check_service.cpp — the check writer's jobs through the print service: each job's bytes
// made in memory by the same job writers as for PRN, sent as one named job, and waited for
// while keys other than ESC are dropped; then R sends it again as a new job, any other key
// gives it up.
#include "check_service.h"

#include <cstdlib>

#include "check_print.h"
#include "check_screen.h"
#include "check_session.h"
#include "check_start.h"
#include "console.h"
#include "print_service.h"

struct print_settings printer_settings;

void start_printer(void)
{
    char reason[PRINT_REASON_SIZE];
    if (print_service_start(&printer_settings, reason, sizeof reason) != 0) {
        fprintf(stderr, "veldran: printer %s: %s\n", printer_settings.dest, reason);
        exit(2);
    }
}

// ESC gives the job up; any other key typed meanwhile is dropped.
static bool escape_typed(unsigned ms)
{
    int key = getch_within(ms);
    if (key == KEY_SCAN_PREFIX)
        getch_within(0); // the scan code of an extended key, dropped with it
    return key == KEY_ESCAPE;
}

// The job until it printed or was given up: 0 printed, 1 given up.
static int send(const char *title, const char *waiting, const char *bytes, size_t length)
{
    for (;;) {
        message(waiting);
        _setcursortype(CURSOR_HIDDEN);
        char reason[PRINT_REASON_SIZE];
        enum print_outcome outcome =
            print_service_job(title, bytes, length, escape_typed, reason, sizeof reason);
        if (outcome == PRINT_DONE)
            return 0;
        if (outcome == PRINT_GIVEN_UP || !printer_retry_text(reason))
            return 1;
    }
}

// The bytes that a job writer wrote into memory, sent; a job that cannot even be made in
// memory is a job that cannot be printed.
static int send_written(const char *title, const char *waiting, FILE *memory, bool failed,
                        char **bytes, size_t *length)
{
    failed = fclose(memory) != 0 || failed;
    int result = failed ? 1 : send(title, waiting, *bytes, *length);
    if (failed)
        printer_retry_text("the job could not be made");
    free(*bytes);
    return result;
}

int service_print_check(const struct form *c)
{
    char *bytes = nullptr;
    size_t length = 0;
    FILE *memory = open_memstream(&bytes, &length);
    if (memory == nullptr) {
        printer_retry_text("out of memory");
        return 1;
    }
    bool failed = write_check_job_to(memory, &printer_layout, c);
    char title[sizeof "check " + sizeof c->number];
    snprintf(title, sizeof title, "check %s", c->number);
    return send_written(title, " PRINTING THE CHECK. PLEASE WAIT. ", memory, failed, &bytes,
                        &length);
}

int service_print_list(const struct session *s)
{
    char *bytes = nullptr;
    size_t length = 0;
    FILE *memory = open_memstream(&bytes, &length);
    if (memory == nullptr) {
        printer_retry_text("out of memory");
        return 1;
    }
    bool failed = write_list_job(memory, s);
    return send_written("check list", " PRINTING THE LIST. PLEASE WAIT. ", memory, failed, &bytes,
                        &length);
}
