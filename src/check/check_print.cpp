// check_print.cpp — printing a check: the booking against the balance and the session
// total, the load-the-check panel, the one PCL job that places the five texts, and what
// the user is told when the printer or the log cannot take what is sent.
#include <cerrno>
#include <cstring>

#include "check_job.h"
#include "check_panel.h"
#include "check_print.h"
#include "check_screen.h"
#include "check_service.h"
#include "check_session.h"
#include "check_start.h"
#include "console.h"
#include "pcl.h"
#include "print_service.h"

enum {
    BAR_WIDTH = 71, // columns of the message bar
    BAR_ROWS = 3,
    BAR_TEXT = BAR_WIDTH - 2, // a row's words, with a blank at either end
};

// Lays text out on the bar's rows, broken between words, each row centred; false when the
// bar has too few rows for it.
static bool lay_out(const char *text, char *out, size_t size)
{
    char rows[BAR_ROWS][BAR_WIDTH + 1];
    int count = 0;
    for (const char *p = text;;) {
        while (*p == ' ')
            p++;
        if (*p == '\0')
            break;
        if (count == BAR_ROWS)
            return false;
        int n = static_cast<int>(strlen(p));
        if (n > BAR_TEXT) {
            n = BAR_TEXT;
            while (n > 0 && p[n] != ' ')
                n--;
            if (n == 0)
                n = BAR_TEXT;
        }
        snprintf(rows[count++], sizeof rows[0], "%.*s", n, p);
        p += n;
    }
    size_t used = 0;
    out[0] = '\0';
    for (int i = 0; i < count && used < size; i++) {
        int n = static_cast<int>(strlen(rows[i]));
        while (n > 0 && rows[i][n - 1] == ' ')
            rows[i][--n] = '\0';
        int left = (BAR_WIDTH - n) / 2, right = i + 1 < count ? BAR_WIDTH - n - left : 0;
        used += static_cast<size_t>(
            snprintf(out + used, size - used, "%*s%s%*s", left, "", rows[i], right, ""));
    }
    return true;
}

// Shows before + the reason + after in the message bar: on its middle row when it fits
// there, else over its rows, broken between words. A reason too long for all the rows is
// cut at a word and marked with "...".
int failure_text(const char *before, const char *reason, const char *after)
{
    char text[BAR_ROWS * BAR_WIDTH + 1];
    snprintf(text, sizeof text, "%s%s%s", before, reason, after);
    if (strlen(text) <= BAR_WIDTH) {
        message(text);
        return 0;
    }
    char rows[BAR_ROWS * BAR_WIDTH + 1];
    for (int n = static_cast<int>(strlen(reason)); !lay_out(text, rows, sizeof rows) && n > 0;) {
        n--;
        while (n > 0 && reason[n] != ' ')
            n--;
        snprintf(text, sizeof text, "%s%.*s...%s", before, n, reason, after);
    }
    message(rows);
    return 0;
}

int failure_message(const char *before, int error, const char *after)
{
    return failure_text(before, strerror(error), after);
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

int printer_retry_text(struct printer_job *p, const char *reason)
{
    failure_text(" PRINTER NOT READY (", reason, "). R = RETRY, OTHER KEY = CANCEL ");
    _setcursortype(CURSOR_HIDDEN);
    int key = getch();
    if (key == 'R' || key == 'r')
        return 1;
    if (p != nullptr)
        printer_settle(p); // the fragment is a spoiled check: out with it now
    return 0;
}

int printer_may_have_printed(const char *what, const char *reason)
{
    char before[80];
    snprintf(before, sizeof before,
             " %s MAY HAVE PRINTED: P = IT PRINTED, R = PRINT AGAIN, OTHER = CANCEL (", what);
    failure_text(before, reason, ") ");
    _setcursortype(CURSOR_HIDDEN);
    int key = getch();
    if (key == 'P' || key == 'p')
        return 'P';
    return key == 'R' || key == 'r' ? 'R' : 0;
}

int printer_retry(struct printer_job *p, int error)
{
    return printer_retry_text(p, strerror(error));
}

// A retried check job goes onto the fragment: every command of it is an absolute position,
// so only the pitch, which the fragment may have left compressed, must be set first. A job
// placed otherwise (the list) needs the fragment's page ended instead.
bool printer_begin(struct printer_job *p, bool placed)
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

int printer_end(struct printer_job *p, bool failed)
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

// The job of one check. 0 when every byte went out, else the errno of the failure.
static int send_job(struct printer_job *p, const struct form *c)
{
    if (!printer_begin(p, true))
        return printer_end(p, true);
    return printer_end(p, write_check_job(p->prn, &printer_layout, c));
}

// Sent to PRN, or through the print service; false when the user gave the check up.
static bool printed(struct printer_job *p, const struct form *c)
{
    if (print_service_on())
        return service_print_check(c) == 0;
    for (;;) {
        int error = send_job(p, c);
        if (error == 0)
            return true;
        if (!printer_retry(p, error))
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
    if (printed(&s->printer, &s->check))
        return 0;
    s->balance = balance;
    s->sub_total = sub_total;
    print_balance(s->balance);
    return 1;
}
