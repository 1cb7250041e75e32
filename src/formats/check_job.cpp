// check_job.cpp — the job of one check, written with the job writer of pcl.h: the check
// writer prints it, the calibration program's specimen check is the same job.
#include "check_job.h"

#include <cstring>

#include "check_form.h"
#include "check_layout.h"
#include "pcl.h"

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

bool write_check_job(FILE *prn, const struct check_layout *layout, const struct form *c)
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
