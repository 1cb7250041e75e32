// print_service.cpp — the print service module, loaded only by a run that prints through the
// service: the run's destination and its jobs. The route is chosen at start-up; each job is
// submitted and waited for until the service reports it completed, and a job that is not
// printed is cancelled, at once or when the program ends, so that it never prints later
// onto another sheet.
#include "print_module.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>

#include "now_ms.h"
#include "pdf_render.h"
#include "print_ipp.h"
#include "print_pdf.h"

enum { LOOK_EVERY_MS = 250 };

// The run's one destination.
static struct {
    struct print_settings settings;
    bool found; // the destination has been looked up
    enum print_route route;
    struct print_dest d;
    int active_job; // submitted and not finished: cancelled if the program ends now
    bool drew;      // a page was rendered: the renderer's font caches are let go at the end
} service;

static void cancel_left_job(void)
{
    if (service.active_job <= 0)
        return;
    char ignored[PRINT_REASON_SIZE];
    if (service.d.http != nullptr || ipp_connect(&service.d, 5, ignored, sizeof ignored))
        ipp_cancel(&service.d, service.active_job);
    service.active_job = 0;
}

// At the end of the run, however it ends but by a signal: no job left to print later, and
// the caches let go, so that a leak checker sees only real leaks.
static void at_exit(void)
{
    cancel_left_job();
    ipp_disconnect(&service.d);
    if (service.d.dest != nullptr)
        cupsFreeDests(1, service.d.dest);
    service.d.dest = nullptr;
    if (service.drew)
        pdf_render_release();
}

// The destination found and its route chosen: once, at start-up or at the first job.
static bool find_route(char *reason, size_t size)
{
    if (!service.found) {
        if (!ipp_find(&service.d, service.settings.dest, reason, size))
            return false;
        service.found = true;
    }
    if (service.route != PRINT_ROUTE_NONE)
        return true;
    if (service.settings.format != PRINT_FORMAT_ASK) {
        struct print_offer none = {service.d.address, "", nullptr, 0};
        service.route = print_choose_route(service.settings.format, &none);
        return true;
    }
    bool connected = ipp_connect(&service.d, service.settings.timeout_s, reason, size);
    bool chosen =
        connected && ipp_route(&service.d, service.settings.format, &service.route, reason, size);
    ipp_disconnect(&service.d);
    return chosen;
}

static int service_start(const struct print_settings *s, char *reason, size_t size)
{
    service.settings = *s;
    atexit(at_exit); // a hang-up during the wait ends the run through exit
    if (s->format != PRINT_FORMAT_ASK)
        return 0; // a destination out of reach is told when the first job goes
    return find_route(reason, size) ? 0 : -1;
}

// The service's own words for a job that was not printed.
static void describe(const struct print_look *look, char *reason, size_t size)
{
    const char *const words[] = {look->printer_message, look->job_message, look->job_reason,
                                 look->error};
    for (const char *w : words)
        if (w[0] != '\0') {
            snprintf(reason, size, "%s", w);
            return;
        }
    snprintf(reason, size, "not printed within %d s", service.settings.timeout_s);
}

static bool failed(const struct print_look *look)
{
    return !look->answered || look->job_state == IPP_JSTATE_ABORTED ||
           look->job_state == IPP_JSTATE_CANCELED || look->job_state == IPP_JSTATE_HELD ||
           look->printer_state == IPP_PSTATE_STOPPED || !look->accepting;
}

static bool ending_signal(const sigset_t *ending)
{
    sigset_t pending;
    sigpending(&pending);
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        if (sigismember(ending, sig) && sigismember(&pending, sig))
            return true;
    return false;
}

// Looks at the job until it completed, failed, took too long, or was given up.
static enum print_outcome wait_for(int job, print_give_up give_up, const sigset_t *ending,
                                   char *reason, size_t size)
{
    long long end = now_ms() + service.settings.timeout_s * 1000LL;
    for (;;) {
        struct print_look look;
        ipp_look(&service.d, job, &look);
        if (look.job_state == IPP_JSTATE_COMPLETED)
            return PRINT_DONE;
        if (failed(&look) || now_ms() >= end) {
            describe(&look, reason, size);
            return PRINT_FAILED;
        }
        if (ending_signal(ending) || give_up(LOOK_EVERY_MS)) {
            snprintf(reason, size, "given up");
            return PRINT_GIVEN_UP;
        }
    }
}

// The document as the route sends it: the bytes themselves, or their page as PDF.
static bool document(const char *bytes, size_t length, char **pdf, size_t *pdf_length, char *reason,
                     size_t size)
{
    *pdf = nullptr;
    if (service.route != PRINT_ROUTE_PDF)
        return true;
    service.drew = true;
    return print_pdf(bytes, length, service.settings.paper, pdf, pdf_length, reason, size);
}

static enum print_outcome send_and_wait(const char *title, const char *bytes, size_t length,
                                        print_give_up give_up, const sigset_t *ending, char *reason,
                                        size_t size)
{
    char *pdf = nullptr;
    size_t pdf_length = 0;
    if (!find_route(reason, size) || !document(bytes, length, &pdf, &pdf_length, reason, size))
        return PRINT_FAILED;
    if (!ipp_connect(&service.d, service.settings.timeout_s, reason, size)) {
        free(pdf);
        return PRINT_FAILED;
    }
    int job = 0;
    bool is_pdf = pdf != nullptr;
    bool sent = ipp_submit(&service.d, title, print_route_format(service.route), is_pdf,
                           service.settings.paper, is_pdf ? pdf : bytes,
                           is_pdf ? pdf_length : length, &job, reason, size);
    free(pdf);
    service.active_job = job;
    enum print_outcome outcome = PRINT_FAILED;
    if (sent)
        outcome = wait_for(job, give_up, ending, reason, size);
    else { // the service's own words first, as for a job that failed later
        struct print_look look;
        ipp_look(&service.d, 0, &look);
        if (look.printer_message[0] != '\0')
            snprintf(reason, size, "%s", look.printer_message);
    }
    if (outcome == PRINT_DONE)
        service.active_job = 0;
    cancel_left_job();
    ipp_disconnect(&service.d);
    return outcome;
}

static enum print_outcome service_job(const char *title, const char *bytes, size_t length,
                                      print_give_up give_up, char *reason, size_t size)
{
    // Held back during the job, so that the job is cancelled before the signal ends the run.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGHUP, SIGINT})
        sigaddset(&ending, sig);
    sigprocmask(SIG_BLOCK, &ending, &before);
    reason[0] = '\0';
    enum print_outcome outcome =
        send_and_wait(title, bytes, length, give_up, &ending, reason, size);
    sigprocmask(SIG_SETMASK, &before, nullptr); // a signal that came now takes its course
    return outcome;
}

extern "C" const struct print_module *veldran_print_module(void)
{
    static const struct print_module module = {service_start, service_job};
    return &module;
}
