// check_print.cpp — printing a check: the booking against the balance and the session
// total, the load-the-check panel, the one PCL job that places the five texts, and what
// the user is told when the printer or the log cannot take what is sent.
#include <cerrno>
#include <cstring>

#include "check_panel.h"
#include "check_print.h"
#include "check_screen.h"
#include "check_service.h"
#include "check_session.h"
#include "check_start.h"
#include "console.h"
#include "pcl.h"
#include "print_service.h"

enum { BAR_WIDTH = 71 }; // columns of the message bar: a longer text would wrap

// Shows before + the reason + after in the message bar. A reason too long for the bar is
// cut at a word and marked with "...", so the whole text stays on one row.
int failure_text(const char *before, const char *reason, const char *after)
{
    int room = BAR_WIDTH - static_cast<int>(strlen(before) + strlen(after));
    int n = static_cast<int>(strlen(reason));
    const char *more = "";
    if (n > room) {
        more = "...";
        n = room - 3;
        while (n > 0 && reason[n] != ' ')
            n--;
        if (n <= 0)
            n = room - 3 > 0 ? room - 3 : 0;
    }
    char text[BAR_WIDTH + 1];
    snprintf(text, sizeof text, "%s%.*s%s%s", before, n, reason, more, after);
    message(text);
    return 0;
}

int failure_message(const char *before, int error, const char *after)
{
    return failure_text(before, strerror(error), after);
}

// What an earlier job that failed has left on the printer.
static enum {
    CLEAN,      // nothing: the last job ended with its reset, or none went out
    FRAGMENT,   // part of a job, on the loaded check, until the job is sent whole
    RESET_OWED, // a cancelled fragment whose reset could not be sent
} printer_left = CLEAN;
static unsigned long job_start; // the printer's byte count when the job began

enum { SETTLE_PATIENCE_MS = 1000 }; // the user has given up on the job: no long wait

void printer_settle(void)
{
    if (printer_left == CLEAN)
        return;
    int patience = printer_patience(SETTLE_PATIENCE_MS);
    if (patience < SETTLE_PATIENCE_MS)
        printer_patience(patience);
    clearerr(stdprn);
    printer_left = pcl_reset(stdprn) >= 0 ? CLEAN : RESET_OWED;
    clearerr(stdprn);
    printer_patience(patience);
}

int printer_retry_text(const char *reason)
{
    failure_text(" PRINTER NOT READY (", reason, "). R = RETRY, OTHER KEY = CANCEL ");
    _setcursortype(CURSOR_HIDDEN);
    int key = getch();
    if (key == 'R' || key == 'r')
        return 1;
    printer_settle(); // the fragment is a spoiled check: out with it now
    return 0;
}

int printer_retry(int error) { return printer_retry_text(strerror(error)); }

// A retried check job goes onto the fragment: every command of it is an absolute position,
// so only the pitch, which the fragment may have left compressed, must be set first. A job
// placed otherwise (the list) needs the fragment's page ended instead.
bool printer_begin(bool placed)
{
    clearerr(stdprn);
    errno = 0;
    job_start = printer_bytes_sent();
    if (printer_left == RESET_OWED || (printer_left == FRAGMENT && !placed)) {
        if (pcl_reset(stdprn) < 0)
            return false;
        printer_left = CLEAN;
    } else if (printer_left == FRAGMENT && pcl_normal_pitch(stdprn) < 0) {
        return false;
    }
    job_start = printer_bytes_sent();
    return true;
}

int printer_end(bool failed)
{
    failed = failed || fflush(stdprn) != 0 || ferror(stdprn);
    if (!failed) {
        printer_left = CLEAN; // the job's own reset ended the page
        return 0;
    }
    if (printer_left == CLEAN && printer_bytes_sent() != job_start)
        printer_left = FRAGMENT;
    int error = errno != 0 ? errno : EIO;
    clearerr(stdprn);
    return error;
}

// The amount in words, switched to 16.66 characters per inch when it is too long for the
// line at 10; its column is set before, so it starts at the same place either way.
static void print_amount(struct pcl_job *job, const char *amount)
{
    bool compressed = strnlen(amount, sizeof(form::amount)) >= 43;
    if (compressed)
        job_compressed(job);
    job_text(job, amount);
    if (compressed)
        job_normal_pitch(job);
}

// One text at its row and column.
static void place(struct pcl_job *job, uint16_t row, uint16_t column, const char *text)
{
    job_row(job, row);
    job_column(job, column);
    job_text(job, text);
}

bool write_check_job(const struct check_layout *layout, const struct form *c)
{
    return write_check_job_to(stdprn, layout, c);
}

bool write_check_job_to(FILE *prn, const struct check_layout *layout, const struct form *c)
{
    struct pcl_job job = pcl_job_on(prn);
    job_begin(&job);
    place(&job, layout->date_row, layout->date_col, c->date);
    place(&job, layout->pay_row, layout->pay_col, c->payee);
    job_column(&job, layout->num_col); // the figures share the payee's row
    job_text(&job, c->dollars);
    job_row(&job, layout->eng_row);
    job_column(&job, layout->eng_col);
    print_amount(&job, c->amount);
    place(&job, layout->memo_row, layout->memo_col, c->item);
    job_reset(&job);
    return job.failed;
}

// The job of one check. 0 when every byte went out, else the errno of the failure.
static int send_job(const struct form *c)
{
    if (!printer_begin(true))
        return printer_end(true);
    return printer_end(write_check_job(&printer_layout, c));
}

// Sent to PRN, or through the print service; false when the user gave the check up.
static bool printed(const struct form *c)
{
    if (print_service_on())
        return service_print_check(c) == 0;
    for (;;) {
        int error = send_job(c);
        if (error == 0)
            return true;
        if (!printer_retry(error))
            return false;
    }
}

int print_check(struct session *s)
{
    int64_t balance = s->balance; // to undo the booking if the check never reaches paper
    int64_t sub_total = s->sub_total;

    s->balance = s->balance - s->dollars;
    s->sub_total = s->sub_total + s->dollars;
    print_balance(s->balance);
    open_window(10, 12, 70, 15, WHITE, RED, 1, 1);
    if (printed(&s->check))
        return 0;
    s->balance = balance;
    s->sub_total = sub_total;
    print_balance(s->balance);
    return 1;
}
