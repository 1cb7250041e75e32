// cal_page.h — the calibration page: a ruled grid printed with the check job's own row,
// column and pitch settings, so the numbers read off it go into VELDRAN.CFG as they are.
#pragma once

#include <cstdio>

// The rows and columns the page covers, as they are written in VELDRAN.CFG.
enum {
    CAL_FIRST_ROW = 0,
    CAL_LAST_ROW = 35, // 3 inches of rows: the height of a business check
    CAL_FIRST_COL = 6,
    CAL_LAST_COL = 71,
    CAL_TOP_UNITS_ROW = 2,     // units of the column numbers, under the tens of row 0
    CAL_BOTTOM_UNITS_ROW = 37, // units again, under the tens of the last row
    CAL_LEFT_EVEN = 0,         // row numbers: even rows here, odd rows three columns on,
    CAL_LEFT_ODD = 3,          // so that numbers a twelfth of an inch apart do not touch
    CAL_RIGHT_EVEN = 73,
    CAL_RIGHT_ODD = 76,
    CAL_LEGEND_ROW = 40,
};

// Writes one calibration job to prn; negative when a write failed.
int cal_page(FILE *prn);

// Appends one calibration job to the file at path (PRN for the program). 0 when the job
// was written and closed; 1, with a message on the standard error, when it was not.
int cal_print(const char *path);
