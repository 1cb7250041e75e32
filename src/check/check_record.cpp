// check_record.cpp — what a printed check leaves behind: its record in the session list,
// its line in CHECK.LOG, and at the end of the run the printed list with its count and
// total, sent through the printer room.
#include <cerrno>
#include <cstring>

#include "check_jobs.h"
#include "check_keys.h"
#include "check_money.h"
#include "check_printer.h"
#include "check_record.h"
#include "check_screen.h"
#include "check_session.h"
#include "check_strings.h"
#include "console.h"
#include "credits.h"
#include "log_columns.h"
#include "pcl.h"

static void keep_in_list(struct form *record, const struct form *c)
{
    copy_field(record->number, sizeof record->number, c->number);
    copy_field(record->date, sizeof record->date, c->date);
    copy_field(record->payee, sizeof record->payee, c->payee);
    copy_field(record->dollars, sizeof record->dollars, c->dollars);
    copy_field(record->item, sizeof record->item, c->item);
}

// Appends the check's line to CHECK.LOG in one piece, on the disk before the next question;
// a line that cannot go whole leaves the log as it was. 0, or the errno of what failed.
static int write_log_line(const struct form *c)
{
    char line[160]; // the longest fields give 124 characters with the CR LF
    int n = log_line_text(line, sizeof line, c);
    if (n < 0)
        return EOVERFLOW;
    return append_record("CHECK.LOG", line, static_cast<size_t>(n));
}

// The list keeps its first MAX_CHECKS records; later checks are counted and summed and
// their lines go to the log. The count stops at the largest value it can hold.
void record_check(struct session *s)
{
    if (s->check_counter >= 0 && s->check_counter < MAX_CHECKS)
        keep_in_list(&s->multichecks[s->check_counter], &s->check);
    int error = write_log_line(&s->check);
    if (error == 0)
        jobs_forget(); // a check whose line could not go keeps its record for the next run
    if (error != 0) {
        s->log_incomplete = 1;
        // The check is on paper already: it stays booked and listed, and the user is
        // the only one who can still write it down.
        failure_message(" CHECK.LOG NOT WRITTEN (", error, "). NOTE THIS CHECK! ");
        _setcursortype(CURSOR_HIDDEN);
        question_key();
    }
    if (s->check_counter < INT16_MAX)
        s->check_counter++;
}

static void print_list_line(struct pcl_job *job, const struct form *r)
{
    job_printf(job, "%8s   %-15s   %-35s %12s   %-25s\r\n", r->number, r->date, r->payee,
               r->dollars, r->item);
}

// The session list's PCL job, to prn; true when a write failed.
static bool write_list_job(FILE *prn, const void *what)
{
    const struct session *s = static_cast<const struct session *>(what);
    int kept = s->check_counter < MAX_CHECKS ? s->check_counter : int{MAX_CHECKS};
    struct pcl_job job = pcl_job_on(prn);
    job_compressed(&job);
    job_printf(&job, "%8s   %-15s   %-35s %12s   %-25s\r\n\n", "NUMBER", "DATE", "PAYEE", "AMOUNT",
               "FOR");
    for (int i = 0; i < kept; i++)
        print_list_line(&job, &s->multichecks[i]);
    if (s->check_counter > MAX_CHECKS)
        job_printf(&job, "(%d MORE CHECKS ARE IN CHECK.LOG)\r\n", s->check_counter - MAX_CHECKS);
    char total[32];
    money_text(s->sub_total, total, sizeof total);
    job_printf(&job, "\r\n\r\n\r\n%d CHECKS WERE PRINTED THIS SESSION TOTALING $%s",
               s->check_counter, total);
    job_reset(&job);
    return job.failed;
}

// Giving the list up just ends the run.
static void print_list(struct session *s)
{
    const struct printer_order order = {
        "check list", "THE LIST", " PRINTING THE LIST. PLEASE WAIT. ", false, write_list_job, s,
        nullptr};
    printer_send(&s->printer, &order);
}

void end_run(struct session *s, int list_wanted)
{
    if (list_wanted)
        print_list(s);
    // A reset still owed: the next run's first check must not land on it.
    printer_settle(&s->printer);
    screen_for_shell();
    goodbye(s->log_incomplete);
}
