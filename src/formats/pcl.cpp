// pcl.cpp — the PCL commands shared by the check jobs and the calibration page, and the
// job writer that keeps the first failure.
#include "pcl.h"

#include <cstdarg>

// Sends printer commands in two layers. The pcl_ functions each write one escape sequence and
// return the result of fprintf; the job_ functions call them, or vfprintf, only while failed is
// still false, and turn a negative result into failed. A caller starts from pcl_job_on and reads
// failed at the end.
int pcl_begin_job(FILE *prn) { return fprintf(prn, "\033&l0L\033&l12D"); }

int pcl_row(FILE *prn, uint16_t row)
{
    // Rows above 32767 come out negative: 40000 is sent as -25536.
    return fprintf(prn, "\033&a%dR", static_cast<int16_t>(row));
}

int pcl_column(FILE *prn, uint16_t column)
{
    // The inner cast wraps the sum to 16 bits before the sign is taken, so 65534 is sent as 0.
    return fprintf(prn, "\033&a%dC", static_cast<int16_t>(static_cast<uint16_t>(column + 2)));
}

int pcl_compressed(FILE *prn) { return fprintf(prn, "\033(s16.66H"); }

int pcl_normal_pitch(FILE *prn) { return fprintf(prn, "\033(s10H"); }

int pcl_reset(FILE *prn) { return fprintf(prn, "%s", pcl_reset_bytes); }

struct pcl_job pcl_job_on(FILE *prn) { return pcl_job{prn, false}; }

// One command of the job, unless an earlier one failed.
static void send(struct pcl_job *job, int (*command)(FILE *))
{
    if (!job->failed)
        job->failed = command(job->prn) < 0;
}

void job_begin(struct pcl_job *job) { send(job, pcl_begin_job); }

void job_row(struct pcl_job *job, uint16_t row)
{
    if (!job->failed)
        job->failed = pcl_row(job->prn, row) < 0;
}

void job_column(struct pcl_job *job, uint16_t column)
{
    if (!job->failed)
        job->failed = pcl_column(job->prn, column) < 0;
}

void job_compressed(struct pcl_job *job) { send(job, pcl_compressed); }

void job_normal_pitch(struct pcl_job *job) { send(job, pcl_normal_pitch); }

void job_reset(struct pcl_job *job) { send(job, pcl_reset); }

void job_text(struct pcl_job *job, const char *text) { job_printf(job, "%s", text); }

void job_printf(struct pcl_job *job, const char *format, ...)
{
    if (job->failed)
        return;
    va_list args;
    va_start(args, format);
    job->failed = vfprintf(job->prn, format, args) < 0;
    va_end(args);
}
