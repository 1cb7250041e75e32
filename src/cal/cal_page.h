// cal_page.h — the calibration page: a ruled grid printed with the check job's own row,
// column and pitch settings, so the numbers read off it go into VELDRAN.CFG as they are;
// and the specimen check, a check job with sample texts at the configured positions.
#pragma once

#include <cstdio>

#include "check_stock.h"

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

// Writes one calibration job to prn, the sheet's on a stock of VELDRAN.STK; negative when a
// write failed, else 0.
int cal_page(FILE *prn);

// The stock of this folder's VELDRAN.STK (stock.given false without one), the place of
// the sheet the specimen check goes to, and the rows the sheet's page covers: set at the
// start of the run.
struct cal_sheet {
    struct check_stock stock;
    int place;
    int rows;
};
extern struct cal_sheet cal_sheet;

// The calibration page of the whole sheet: the grid of every row the paper has, each
// place's first and last row ruled across it, each stub's field name where it prints.
int cal_sheet_page(FILE *prn);

// Appends one calibration job to the file at path (PRN for the program). 0 when the job
// was written and closed; 1, with a message on the standard error, when it was not.
int cal_print(const char *path);

struct check_layout;
struct form;

// Writes the specimen check's job to PRN in the current folder at the layout
// given, leaving its texts in c. 0 when every byte went out, else the errno of the failure.
int cal_specimen(const struct check_layout *layout, struct form *c);

// The specimen's texts, each marked as a sample after the text a real check would have.
void cal_specimen_texts(struct form *c);

// The specimen check's job with the texts of c: the check writer's, at cal_sheet's place
// with its stubs on a stock. True when a write failed.
bool cal_specimen_job(FILE *prn, const struct check_layout *layout, struct form *c);

// Reads VELDRAN.CFG of the current folder into layout; false, with a message on the
// standard error, when there is none.
bool cal_read_layout(struct check_layout *layout);

// Reads VELDRAN.CFG of the current folder and appends the specimen check to PRN. 0 when
// it went out; 1, with a message on the standard error, when it did not.
int cal_print_specimen(void);

struct print_settings;

// The calibration page, or with check the specimen check, as one job through the print
// service, waited for until it printed. 0 when it did; 1, with the reason on the standard
// error, when it did not.
int cal_print_service(const struct print_settings *s, bool check);
