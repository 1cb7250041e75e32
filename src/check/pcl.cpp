// pcl.cpp — the PCL commands shared by the check jobs and the calibration page.
#include "pcl.h"

int pcl_begin_job(FILE *prn) { return fprintf(prn, "\033&l0L\033&l12D"); }

int pcl_row(FILE *prn, uint16_t row)
{
    return fprintf(prn, "\033&a%dR", static_cast<int16_t>(row));
}

int pcl_column(FILE *prn, uint16_t column)
{
    return fprintf(prn, "\033&a%dC", static_cast<int16_t>(static_cast<uint16_t>(column + 2)));
}

int pcl_compressed(FILE *prn) { return fprintf(prn, "\033(s16.66H"); }

int pcl_normal_pitch(FILE *prn) { return fprintf(prn, "\033(s10H"); }

int pcl_reset(FILE *prn) { return fprintf(prn, "\033E"); }
