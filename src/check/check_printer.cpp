// check_printer.cpp — the printer room: a job's bytes to PRN, with what a failed job left
// on the printer kept in struct printer_job, or made in memory by the same job writer and
// sent through the print service as one named job, waited for while keys other than ESC
// are dropped; after a failure R sends the whole job again, any other key gives it up.
#include "check_printer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "check_screen.h"
#include "pcl.h"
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

enum { SETTLE_PATIENCE_MS = 1000 }; // the user has given up on the job: no long wait

void printer_settle(struct printer_job *p)
{
    if (p->left == printer_job::CLEAN)
        return;
    int patience = printer_patience(SETTLE_PATIENCE_MS);
    if (patience < SETTLE_PATIENCE_MS)
        printer_patience(patience);
    clearerr(p->prn);
    p->left = pcl_reset(p->prn) >= 0 ? printer_job::CLEAN : printer_job::RESET_OWED;
    clearerr(p->prn);
    printer_patience(patience);
}

// First what an earlier job that failed left on the printer (see struct printer_order);
// false when even that fails.
static bool prn_begin(struct printer_job *p, bool placed)
{
    clearerr(p->prn);
    errno = 0;
    p->job_start = printer_bytes_sent();
    bool fragment = p->left == printer_job::FRAGMENT;
    if (p->left == printer_job::RESET_OWED || (fragment && !placed)) {
        if (pcl_reset(p->prn) < 0)
            return false;
        p->left = printer_job::CLEAN;
    } else if (fragment && pcl_normal_pitch(p->prn) < 0) {
        return false;
    }
    p->job_start = printer_bytes_sent();
    return true;
}

// 0, or the errno of the failure (EIO if none).
static int prn_end(struct printer_job *p, bool failed)
{
    failed = failed || fflush(p->prn) != 0 || ferror(p->prn);
    if (!failed) {
        p->left = printer_job::CLEAN; // the job's own reset ended the page
        return 0;
    }
    if (p->left == printer_job::CLEAN && printer_bytes_sent() != p->job_start)
        p->left = printer_job::FRAGMENT;
    int error = errno != 0 ? errno : EIO;
    clearerr(p->prn);
    return error;
}

// The job once to PRN; it stops at the first write that fails. 0 when every byte went
// out, else the errno of the failure.
static int prn_job(struct printer_job *p, const struct printer_order *order)
{
    if (!prn_begin(p, order->placed))
        return prn_end(p, true);
    return prn_end(p, order->write(p->prn, order->what));
}

static int prn_send(struct printer_job *p, const struct printer_order *order)
{
    for (;;) {
        int error = prn_job(p, order);
        p->sent = p->sent || printer_bytes_sent() != p->job_start;
        if (error == 0)
            return 0;
        if (!ask_printer_retry(strerror(error))) {
            printer_settle(p); // the fragment is a spoiled check: out with it now
            return 1;
        }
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

// The job's bytes until they printed or were given up: 0 printed, 1 given up.
static int service_send_bytes(const struct printer_order *order, const char *bytes, size_t length)
{
    for (;;) {
        message(order->waiting);
        _setcursortype(CURSOR_HIDDEN);
        char reason[PRINT_REASON_SIZE];
        enum print_outcome outcome =
            print_service_job(order->title, bytes, length, escape_typed, reason, sizeof reason);
        if (outcome == PRINT_DONE)
            return 0;
        if (outcome == PRINT_UNKNOWN) {
            int answer = ask_may_have_printed(order->name, reason);
            if (answer == 'R')
                continue;
            return answer == 'P' ? 0 : 1;
        }
        if (outcome == PRINT_GIVEN_UP || !ask_printer_retry(reason))
            return 1;
    }
}

// A job that cannot even be made in memory is a job that cannot be printed.
static int service_send(struct printer_job *p, const struct printer_order *order)
{
    char *bytes = nullptr;
    size_t length = 0;
    FILE *memory = open_memstream(&bytes, &length);
    bool made = memory != nullptr;
    if (made) {
        made = !order->write(memory, order->what);
        made = fclose(memory) == 0 && made;
    }
    int result = 1;
    p->sent = made; // the service may have printed any part of a job it was handed
    if (made)
        result = service_send_bytes(order, bytes, length);
    else
        ask_printer_retry("the job could not be made");
    free(bytes);
    return result;
}

int printer_send(struct printer_job *p, const struct printer_order *order)
{
    p->sent = false;
    if (print_service_on())
        return service_send(p, order);
    return prn_send(p, order);
}
