// pcl.h — the PCL commands that every job of the check writer and of the calibration page
// sends the same way. Each returns what fprintf returned: negative when the write failed.
#pragma once

#include <cstdint>
#include <cstdio>

int pcl_begin_job(FILE *prn);               // perforation skip off, 12 lines per inch
int pcl_row(FILE *prn, uint16_t row);       // sent as the signed 16-bit value stored
int pcl_column(FILE *prn, uint16_t column); // sent as column + 2, in 16-bit arithmetic
int pcl_compressed(FILE *prn);              // 16.66 characters per inch
int pcl_normal_pitch(FILE *prn);            // 10 characters per inch
int pcl_reset(FILE *prn);                   // ESC E: prints and ejects the page
