// check_service.cpp — the check writer's jobs through the print service: each job's bytes
// made in memory by the same job writers as for PRN, sent as one named job, and waited for
// while keys other than ESC are dropped. A job not printed: R sends it again as a new job,
// any other key gives it up; a job that may have printed: the user says, P, R or cancel.
#include "check_service.h"

#include <cstdlib>

#include "check_job.h"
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

// ESC gives the job up, and the bar says so while the cancel is confirmed; any other key
// typed meanwhile is dropped.
static bool escape_typed(unsigned ms)
{
    int key = getch_within(ms);
    if (key == KEY_SCAN_PREFIX)
        getch_within(0); // the scan code of an extended key, dropped with it
    if (key == KEY_ESCAPE)
        message(" CANCELLING. PLEASE WAIT. ");
    return key == KEY_ESCAPE;
}

// The job until it printed or was given up: 0 printed, 1 given up. what names it on the bar
// when the service cannot tell whether it printed.
static int send(const char *title, const char *what, const char *waiting, const char *bytes,
                size_t length)
{
    for (;;) {
        message(waiting);
        _setcursortype(CURSOR_HIDDEN);
        char reason[PRINT_REASON_SIZE];
        enum print_outcome outcome =
            print_service_job(title, bytes, length, escape_typed, reason, sizeof reason);
        if (outcome == PRINT_DONE)
            return 0;
        if (outcome == PRINT_UNKNOWN) {
            int answer = printer_may_have_printed(what, reason);
            if (answer == 'R')
                continue;
            return answer == 'P' ? 0 : 1;
        }
        if (outcome == PRINT_GIVEN_UP || !printer_retry_text(nullptr, reason))
            return 1;
    }
}

// Writes a job into prn; true when a write failed.
typedef bool (*job_writer)(FILE *prn, const void *what);

// The job that write makes of what, made in memory and sent; a job that cannot even be
// made in memory is a job that cannot be printed.
static int send_written(const char *title, const char *name, const char *waiting, job_writer write,
                        const void *what)
{
    char *bytes = nullptr;
    size_t length = 0;
    FILE *memory = open_memstream(&bytes, &length);
    bool made = memory != nullptr;
    if (made) {
        made = !write(memory, what);
        made = fclose(memory) == 0 && made;
    }
    int result = 1;
    if (made)
        result = send(title, name, waiting, bytes, length);
    else
        printer_retry_text(nullptr, "the job could not be made");
    free(bytes);
    return result;
}

static bool check_job(FILE *prn, const void *c)
{
    return write_check_job(prn, &printer_layout, static_cast<const struct form *>(c));
}

static bool list_job(FILE *prn, const void *s)
{
    return write_list_job(prn, static_cast<const struct session *>(s));
}

int service_print_check(const struct form *c)
{
    char title[sizeof "check " + sizeof c->number], name[sizeof "CHECK " + sizeof c->number];
    snprintf(title, sizeof title, "check %s", c->number);
    snprintf(name, sizeof name, "CHECK %s", c->number);
    return send_written(title, name, " PRINTING THE CHECK. PLEASE WAIT. ", check_job, c);
}

int service_print_list(const struct session *s)
{
    return send_written("check list", "THE LIST", " PRINTING THE LIST. PLEASE WAIT. ", list_job, s);
}
