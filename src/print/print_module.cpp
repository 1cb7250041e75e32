// print_module.cpp — the print service module, loaded only by a run that prints through the
// service: the run's destination and its jobs. The route is chosen at start-up; each job is
// submitted and waited for until its fate is known: completed, or after a failure
// cancelled and confirmed ended with no page done. A job whose end could not be learned is
// cancelled again before the next job goes and when the program ends, so that it never
// prints later onto another sheet.
#include "print_module.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "print_ipp.h"
#include "print_jobs.h"
#include "print_render.h"

enum {
    // A job is looked at soon after it went, then less and less often: a printer that is
    // done in a few milliseconds is heard at once, a slow one costs a look a quarter second.
    FIRST_LOOK_MS = 5,
    LOOK_EVERY_MS = 250,
    PRINTER_EVERY = 4,   // looks at the slowest pace between two that ask a printing job's printer
    BACK_SOON_MS = 10,   // a service gone while the job printed is tried again this soon
    LEFT_JOB_WAIT_S = 2, // for a cancel sent on the way out, or before the next job
};

// The run's one destination.
static struct {
    struct print_settings settings;
    bool found; // the destination has been looked up
    enum print_route route;
    struct print_dest d;
    int left_job; // submitted and its end not confirmed: cancelled before anything else
    // The job in hand was seen printing through a queue, and then the service stopped
    // answering: a service that starts again sends such a job again from its start, and
    // what the first time printed is not known.
    bool printing_seen, doubt;
    bool drew; // a page was rendered: the renderer's font caches are let go at the end
    int job;   // the last job created, from the moment its id came
} service;

static void copy_text(char *to, size_t size, const char *from) { snprintf(to, size, "%s", from); }

static void cancel_left_job(void)
{
    if (service.left_job <= 0)
        return;
    struct print_watch w;
    watch_start(&w, LEFT_JOB_WAIT_S, nullptr, nullptr);
    char ignored[PRINT_REASON_SIZE];
    bool connected = service.d.http != nullptr;
    if (connected)
        ipp_watch(&service.d, &w);
    else
        connected = ipp_connect(&service.d, &w, ignored, sizeof ignored);
    if (connected)
        ipp_cancel(&service.d, service.left_job);
    ipp_disconnect(&service.d);
    service.left_job = 0;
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
        print_render_release();
}

// The destination found and its route chosen: once, at start-up or at the first job.
static bool find_route(struct print_watch *w, char *reason, size_t size)
{
    if (!service.found) {
        if (!ipp_find(&service.d, service.settings.dest, w, reason, size))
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
    bool connected = ipp_connect(&service.d, w, reason, size);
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
    struct print_watch w;
    watch_start(&w, s->timeout_s, nullptr, nullptr);
    return find_route(&w, reason, size) ? 0 : -1;
}

static const struct print_look *look_at(const struct print_look *look, struct print_watch *w)
{
    if (look->answered && look->job_state == IPP_JSTATE_PROCESSING)
        service.printing_seen = true;
    if (!look->answered && !watch_over(w) && service.printing_seen && !service.d.address)
        service.doubt = true;
    return look;
}

// The verdict of a look, where the service's restart leaves the job in doubt: sent again,
// it is cancelled, and no end it reports tells what the first time printed.
static enum print_verdict doubt_of(const struct print_look *look, char *why, size_t size)
{
    enum print_verdict v = print_judge(look, why, size);
    if (!service.doubt || !look->answered || v == PRINT_COMPLETED)
        return v;
    copy_text(why, size, "the print service stopped while the job printed");
    return v == PRINT_GOES_ON || v == PRINT_JOB_FAILED ? PRINT_JOB_FAILED : PRINT_PAGE_DONE;
}

// Looks at the job until a verdict, the end of w, or a give-up (PRINT_GOES_ON, with the
// reason: the last request's failure, or the job not printed in time). With cancel, the
// cancel is sent until the service answers it, and a held job or a stopped printer is
// waited for: the cancel is what ends such a job.
static enum print_verdict watch_job(int job, struct print_watch *w, bool cancel, char *reason,
                                    size_t size)
{
    bool cancelled = !cancel;
    unsigned pause = FIRST_LOOK_MS, slow = 0;
    for (;;) {
        bool printer_too = pause == LOOK_EVERY_MS && slow++ % PRINTER_EVERY == 0;
        struct print_look look;
        memset(&look, 0, sizeof look);
        if (service.d.http == nullptr)
            ipp_connect(&service.d, w, look.error, sizeof look.error);
        if (service.d.http != nullptr && !cancelled)
            cancelled = ipp_cancel(&service.d, job);
        if (service.d.http != nullptr)
            ipp_look(&service.d, job, &look, printer_too);
        if (!look.answered) // a connection of our own next time, made within the time left
            ipp_disconnect(&service.d);
        char why[PRINT_REASON_SIZE] = "";
        enum print_verdict v = doubt_of(look_at(&look, w), why, sizeof why);
        if (v == PRINT_COMPLETED)
            return v;
        if (v == PRINT_ENDED || v == PRINT_PAGE_DONE || (v == PRINT_JOB_FAILED && !cancel)) {
            copy_text(reason, size, why);
            return v;
        }
        if (!look.answered)
            copy_text(reason, size, look.error);
        else
            snprintf(reason, size, "not printed in %d s", w->timeout_s);
        if (watch_over(w))
            return PRINT_GOES_ON;
        // A service gone while the job printed may come back and send the job again at
        // once: it is tried again soon, so that the cancel reaches it first.
        watch_pause(w, service.doubt && !look.answered ? unsigned{BACK_SOON_MS} : pause);
        if (w->given_up)
            return PRINT_GOES_ON;
        pause = pause * 2 < LOOK_EVERY_MS ? pause * 2 : unsigned{LOOK_EVERY_MS};
    }
}

// After a failure or a give-up: the job cancelled and its end waited for, within the
// timeout again. reason keeps what went wrong unless the end says more.
static enum print_outcome settle(int job, bool given_up, print_give_up give_up,
                                 const sigset_t *ending, char *reason, size_t size)
{
    struct print_watch w;
    watch_start(&w, service.settings.timeout_s, give_up, ending);
    ipp_disconnect(&service.d); // a request given up may have left the connection astray
    char why[PRINT_REASON_SIZE] = "";
    enum print_verdict v = watch_job(job, &w, true, why, sizeof why);
    if (v == PRINT_COMPLETED)
        return PRINT_DONE;
    if (v == PRINT_ENDED)
        return given_up ? PRINT_GIVEN_UP : PRINT_FAILED;
    if (v == PRINT_PAGE_DONE || reason[0] == '\0' || given_up)
        copy_text(reason, size, v == PRINT_PAGE_DONE ? why : "the cancel is not confirmed");
    return PRINT_UNKNOWN;
}

// The fate of a job that was created: waited for, and settled after a failure. A signal
// to end has its cancel sent at once, and no wait.
static enum print_outcome fate(int job, bool sent, struct print_watch *w, const sigset_t *ending,
                               char *reason, size_t size)
{
    service.left_job = job;
    service.printing_seen = service.doubt = false;
    enum print_verdict v = sent ? watch_job(job, w, false, reason, size) : PRINT_JOB_FAILED;
    if (v == PRINT_COMPLETED || v == PRINT_ENDED)
        service.left_job = 0;
    if (v == PRINT_COMPLETED)
        return PRINT_DONE;
    if (v == PRINT_ENDED)
        return PRINT_FAILED;
    if (v == PRINT_PAGE_DONE)
        return PRINT_UNKNOWN;
    if (w->given_up && watch_ending(ending)) {
        cancel_left_job();
        return PRINT_GIVEN_UP;
    }
    enum print_outcome outcome = settle(job, w->given_up, w->give_up, ending, reason, size);
    if (outcome != PRINT_UNKNOWN)
        service.left_job = 0;
    return outcome;
}

// The document as the route sends it: the bytes themselves, or their page as PDF.
static bool document(const char *bytes, size_t length, char **pdf, size_t *pdf_length, char *reason,
                     size_t size)
{
    *pdf = nullptr;
    if (service.route != PRINT_ROUTE_PDF)
        return true;
    service.drew = true;
    return print_render_pdf(bytes, length, service.settings.paper, pdf, pdf_length, reason, size);
}

// A job that never was created: not printed, or given up.
static enum print_outcome not_sent(const struct print_watch *w)
{
    return w->given_up ? PRINT_GIVEN_UP : PRINT_FAILED;
}

static enum print_outcome send_and_wait(const char *title, const char *bytes, size_t length,
                                        struct print_watch *w, char *reason, size_t size)
{
    cancel_left_job(); // one whose end was not learned must not print after this one
    char *pdf = nullptr;
    size_t pdf_length = 0;
    if (!find_route(w, reason, size) || !document(bytes, length, &pdf, &pdf_length, reason, size))
        return not_sent(w);
    if (!ipp_connect(&service.d, w, reason, size)) {
        free(pdf);
        return not_sent(w);
    }
    int &job = service.job; // seen by give_up while the document is sent
    bool is_pdf = pdf != nullptr;
    bool sent = ipp_submit(&service.d, title, print_route_format(service.route), is_pdf,
                           service.settings.paper, is_pdf ? pdf : bytes,
                           is_pdf ? pdf_length : length, &job, reason, size);
    free(pdf);
    enum print_outcome outcome =
        job > 0 ? fate(job, sent, w, w->ending, reason, size) : not_sent(w);
    if (job <= 0 && !w->given_up) { // refused: the service's own words first
        struct print_look look;
        ipp_look(&service.d, 0, &look);
        if (look.printer_message[0] != '\0')
            copy_text(reason, size, look.printer_message);
    }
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
    service.job = 0;
    struct print_watch w;
    watch_start(&w, service.settings.timeout_s, give_up, &ending);
    enum print_outcome outcome = send_and_wait(title, bytes, length, &w, reason, size);
    if (outcome == PRINT_GIVEN_UP)
        copy_text(reason, size, "given up");
    sigprocmask(SIG_SETMASK, &before, nullptr); // a signal that came now takes its course
    return outcome;
}

static int service_job_id(void) { return service.job; }

extern "C" const struct print_module *veldran_print_module(void)
{
    static const struct print_module module = {service_start, service_job, service_job_id,
                                               print_job_state_of};
    return &module;
}
