// check_printer.cpp — the printer room: a job's bytes made in memory by its job writer, then
// sent to PRN in one write, with what a failed job left on the printer kept in struct
// printer_job and a reset still owed sent at whatever end the run comes to; or sent through
// the print service as one named job, waited for while keys other than ESC are dropped.
// After a failure R sends the whole job again, any other key gives it up.
#include "check_printer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "check_jobs.h"
#include "check_screen.h"
#include "pcl.h"
#include "print_service.h"
#include "printer_port.h"

struct print_settings printer_settings;

void start_printer(void)
{
    jobs_settle_earlier(printer_settings.timeout_s, printer_settings.dest[0] != '\0');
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

// The printer's file, and the bytes of an unfinished job that the PDF bridge's take keeps
// beside it for the next take.
static const char prn_path[] = "PRN";
static const char prn_unfinished_path[] = "PRN.unfinished";

enum file_end { NO_JOBS, ENDED, UNENDED };

// How the plain file at path ends: a job ends with the printer's reset.
static enum file_end file_end_of(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return NO_JOBS;
    enum file_end end = NO_JOBS;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const size_t n = sizeof pcl_reset_bytes - 1;
        char tail[sizeof pcl_reset_bytes] = {};
        off_t from = st.st_size > static_cast<off_t>(n) ? st.st_size - static_cast<off_t>(n) : 0;
        bool reset = pread(fd, tail, n, from) == static_cast<ssize_t>(n) &&
                     memcmp(tail, pcl_reset_bytes, n) == 0;
        end = reset ? ENDED : UNENDED;
    }
    close(fd);
    return end;
}

// A job that an earlier run left without its end: at the end of PRN, or, when PRN has no
// jobs since the bridge took it, in what the bridge kept. A device or a pipe is not read.
static bool earlier_job_unended(void)
{
    struct stat st;
    if (stat(prn_path, &st) == 0 && !S_ISREG(st.st_mode))
        return false;
    enum file_end prn = file_end_of(prn_path);
    if (prn != NO_JOBS)
        return prn == UNENDED;
    return file_end_of(prn_unfinished_path) == UNENDED;
}

static struct printer_job *watched;

// Part of the job being sent is on the printer, and not all of it.
static bool cut_off(const struct printer_job *p)
{
    unsigned long sent = printer_bytes_sent();
    return p->job_start < sent && sent < p->job_end;
}

// On the way out of the run, from exit or a signal's handler: no stream, no wait longer
// than a settle's.
static void send_owed_reset(void)
{
    struct printer_job *p = watched;
    if (p == nullptr || (p->left == printer_job::CLEAN && !cut_off(p)))
        return;
    if (printer_port_last_words(prn_path, pcl_reset_bytes, sizeof pcl_reset_bytes - 1,
                                SETTLE_PATIENCE_MS)) {
        p->left = printer_job::CLEAN;
        p->job_end = p->job_start;
    }
}

void printer_watch(struct printer_job *p)
{
    if (print_service_on())
        return;
    if (earlier_job_unended())
        p->left = printer_job::RESET_OWED;
    static bool registered = false;
    watched = p;
    if (!registered)
        atexit(send_owed_reset);
    registered = true;
    at_fatal_signal(send_owed_reset);
}

// What a job to PRN begins with, for what an earlier job that failed left on the printer
// (see struct printer_order).
enum job_first { NOTHING_FIRST, RESET_FIRST, PITCH_FIRST };

static enum job_first first_of(const struct printer_job *p, bool placed)
{
    if (p->left == printer_job::RESET_OWED || (p->left == printer_job::FRAGMENT && !placed))
        return RESET_FIRST;
    return p->left == printer_job::FRAGMENT ? PITCH_FIRST : NOTHING_FIRST;
}

// The job's bytes in memory, what comes first included, whose length goes into *prefix.
// False, errno set, when the job cannot be made.
static bool make_job(const struct printer_order *order, enum job_first first, char **bytes,
                     size_t *length, size_t *prefix)
{
    *bytes = nullptr;
    *length = *prefix = 0;
    FILE *memory = open_memstream(bytes, length);
    if (memory == nullptr)
        return false;
    bool failed = false;
    if (first == RESET_FIRST)
        failed = pcl_reset(memory) < 0;
    else if (first == PITCH_FIRST)
        failed = pcl_normal_pitch(memory) < 0;
    failed = fflush(memory) != 0 || failed;
    *prefix = *length;
    failed = order->write(memory, order->what) || failed;
    int error = errno;
    bool closed = fclose(memory) == 0;
    if (!closed || failed) {
        error = failed ? error : errno;
        free(*bytes);
        *bytes = nullptr;
        errno = error != 0 ? error : ENOMEM;
        return false;
    }
    return true;
}

// What the printer holds after a job that did not go whole, of which sent bytes went.
static void after_failure(struct printer_job *p, enum job_first first, size_t prefix,
                          unsigned long sent)
{
    if (first == RESET_FIRST && sent >= prefix)
        p->left = printer_job::CLEAN; // the earlier job is ended
    if (p->left == printer_job::CLEAN && sent > prefix)
        p->left = printer_job::FRAGMENT;
}

// The job once to PRN, in one write; it stops where the printer fails. 0 when every byte
// went out, else the errno of the failure (EIO if none).
static int prn_job(struct printer_job *p, const struct printer_order *order)
{
    enum job_first first = first_of(p, order->placed);
    char *bytes;
    size_t length, prefix;
    if (!make_job(order, first, &bytes, &length, &prefix))
        return errno;
    clearerr(p->prn);
    errno = 0;
    p->job_start = printer_bytes_sent();
    p->job_end = p->job_start + length; // a run that ends before then owes a reset
    bool failed = fwrite(bytes, 1, length, p->prn) != length;
    failed = fflush(p->prn) != 0 || ferror(p->prn) || failed;
    int error = errno != 0 ? errno : EIO;
    unsigned long sent = printer_bytes_sent() - p->job_start;
    p->job_end = p->job_start;
    clearerr(p->prn);
    free(bytes);
    if (!failed) {
        p->left = printer_job::CLEAN; // the job's own reset ended the page
        return 0;
    }
    after_failure(p, first, prefix, sent);
    return error;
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

static bool noting; // the job in hand is a check's, with its record in CHECK.JOBS

// ESC gives the job up, and the bar says so while the cancel is confirmed; any other key
// typed meanwhile is dropped. The job's id goes into its record as soon as the service
// gives it.
static bool escape_typed(unsigned ms)
{
    int job = print_service_job_id();
    if (noting && job > 0)
        jobs_note_id(job);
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
        noting = order->log_line != nullptr;
        if (noting)
            jobs_note(printer_settings.dest, order->log_line);
        enum print_outcome outcome =
            print_service_job(order->title, bytes, length, escape_typed, reason, sizeof reason);
        int job = print_service_job_id();
        if (noting && job > 0)
            jobs_note_id(job);
        noting = false;
        if (outcome == PRINT_DONE)
            return 0; // the record goes once the check is recorded
        if (outcome == PRINT_UNKNOWN) {
            int answer = ask_may_have_printed(order->name, reason);
            if (answer == 'P')
                return 0;
            jobs_forget();
            if (answer == 'R')
                continue;
            return 1;
        }
        jobs_forget(); // not printed, as the service confirms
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
