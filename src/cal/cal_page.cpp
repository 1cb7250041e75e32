// cal_page.cpp — the calibration page. It places everything with the same commands as a
// check job, so a mark printed at row R and column C lands where a check's text would
// land for R and C in VELDRAN.CFG. Like the check job it sets no pitch of its own: both
// print at the printer's normal 10 characters per inch.
#include "cal_page.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "cal_grid.h"
#include "pcl.h"
#include "printer_port.h"

static const char *const legend[] = {
    "VELDRAN CALIBRATION PAGE: 12 ROWS AND 10 COLUMNS TO THE INCH.",
    "ROWS ARE NUMBERED AT BOTH SIDES; COLUMNS ON ROWS 0 AND 2 (TENS,",
    "UNITS) AND AGAIN ON ROWS 35 AND 37. EVERY FIFTH ROW AND COLUMN IS",
    "A LINE OF DOTS, ONE DOT A COLUMN OR A ROW. A LETTER PRINTED AT A",
    "DOT'S ROW AND COLUMN STANDS ON THE DOT'S LINE, CENTRED ON THE DOT.",
    "WRITE THE NUMBERS INTO VELDRAN.CFG AS THEY ARE READ HERE.",
};

// The marks of one row from the first grid column to the last; at 10 characters per inch
// each character moves the cursor one column, so only the first column needs setting.
static void grid_marks(struct pcl_job *job, int row)
{
    char line[CAL_LAST_COL - CAL_FIRST_COL + 2];
    int n = 0;
    for (int column = CAL_FIRST_COL; column <= CAL_LAST_COL; column++)
        line[n++] = cal_mark(row, column, row == CAL_TOP_UNITS_ROW || row == CAL_BOTTOM_UNITS_ROW);
    line[n] = '\0';
    job_column(job, static_cast<uint16_t>(CAL_FIRST_COL));
    job_text(job, line);
}

static void row_label(struct pcl_job *job, int row, int column)
{
    job_column(job, static_cast<uint16_t>(column));
    job_printf(job, "%2d", row);
}

// A grid row with its number at both ends.
static void numbered_row(struct pcl_job *job, int row)
{
    bool even = row % 2 == 0;
    job_row(job, static_cast<uint16_t>(row));
    row_label(job, row, even ? CAL_LEFT_EVEN : CAL_LEFT_ODD);
    grid_marks(job, row);
    row_label(job, row, even ? CAL_RIGHT_EVEN : CAL_RIGHT_ODD);
}

// Two rows apart: at 12 lines per inch text on neighbouring rows would run together.
static void print_legend(struct pcl_job *job)
{
    int row = CAL_LEGEND_ROW;
    for (const char *text : legend) {
        job_row(job, static_cast<uint16_t>(row));
        job_column(job, static_cast<uint16_t>(CAL_FIRST_COL));
        job_text(job, text);
        row += 2;
    }
}

int cal_page(FILE *prn)
{
    if (cal_sheet.stock.given)
        return cal_sheet_page(prn);
    struct pcl_job job = pcl_job_on(prn);
    job_begin(&job);
    for (int row = CAL_FIRST_ROW; row <= CAL_LAST_ROW; row++)
        numbered_row(&job, row);
    job_row(&job, static_cast<uint16_t>(CAL_BOTTOM_UNITS_ROW));
    grid_marks(&job, CAL_BOTTOM_UNITS_ROW);
    print_legend(&job);
    job_reset(&job);
    return job.failed ? -1 : 0;
}

int cal_print(const char *path)
{
    int fd = open_printer_device(path);
    FILE *prn = fd >= 0 ? fdopen(fd, "ab") : nullptr;
    if (prn == nullptr) {
        if (fd >= 0)
            close(fd);
        fprintf(stderr, "veldran-cal: cannot open %s: %s\n", path, strerror(errno));
        return 1;
    }
    errno = 0;
    bool failed = cal_page(prn) < 0 || fflush(prn) != 0 || ferror(prn);
    int error = errno != 0 ? errno : EIO;
    if (fclose(prn) != 0 && !failed) {
        failed = true;
        error = errno != 0 ? errno : EIO;
    }
    if (failed) {
        fprintf(stderr, "veldran-cal: the calibration page did not reach %s: %s\n", path,
                strerror(error));
        return 1;
    }
    return 0;
}
