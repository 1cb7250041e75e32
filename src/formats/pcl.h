// pcl.h — the PCL commands that every job of the check writer and of the calibration page
// sends the same way, and the job writer that sends them one after the other.
#pragma once

#include <cstdint>
#include <cstdio>

// Each command returns what fprintf returned: negative when the write failed.
int pcl_begin_job(FILE *prn);               // perforation skip off, 12 lines per inch
int pcl_row(FILE *prn, uint16_t row);       // sent as the signed 16-bit value stored
int pcl_column(FILE *prn, uint16_t column); // sent as column + 2, in 16-bit arithmetic
int pcl_compressed(FILE *prn);              // 16.66 characters per inch
int pcl_normal_pitch(FILE *prn);            // 10 characters per inch
int pcl_reset(FILE *prn);                   // ESC E: prints and ejects the page

// The reset's bytes, for a writer that cannot use a stream (a signal's handler).
inline constexpr char pcl_reset_bytes[] = "\033E";

// A job being written to prn. The first write that fails sets failed, and from then on
// every call of the job does nothing: a job is written as a plain list of commands and
// failed is read once at its end. Nothing is written after a failure, so errno still
// tells what went wrong.
struct pcl_job {
    FILE *prn;
    bool failed;
};

struct pcl_job pcl_job_on(FILE *prn);
void job_begin(struct pcl_job *job);
void job_row(struct pcl_job *job, uint16_t row);
void job_column(struct pcl_job *job, uint16_t column);
void job_compressed(struct pcl_job *job);
void job_normal_pitch(struct pcl_job *job);
void job_reset(struct pcl_job *job);
void job_text(struct pcl_job *job, const char *text); // the text as it is
void job_printf(struct pcl_job *job, const char *format, ...) __attribute__((format(printf, 2, 3)));
