// cal_sheet.cpp — veldran-cal on a stock of VELDRAN.STK: the calibration page of the whole
// sheet, with each place's first and last row and each stub's field where it prints, and
// the specimen check at a place of the sheet with its stubs, the check writer's own job.
#include <cstring>

#include "cal_grid.h"
#include "cal_page.h"
#include "check_form.h"
#include "check_job.h"
#include "check_strings.h"
#include "pcl.h"

struct cal_sheet cal_sheet;

enum { LINE_COLUMNS = 78 }; // columns 0 to 77: the last that letter and A4 paper print whole

// Text laid into the line from a column on, as far as the line goes.
static void lay(char *line, int column, const char *text)
{
    for (int i = 0; text[i] != '\0' && column + i < LINE_COLUMNS; i++)
        if (column + i >= 0)
            line[column + i] = text[i];
}

// A place's edge across the grid: a rule with what it is.
static void place_edge(char *line, char rule, const char *what)
{
    memset(line + CAL_FIRST_COL, rule, CAL_LAST_COL - CAL_FIRST_COL + 1);
    lay(line, CAL_FIRST_COL + 2, what);
}

// What the sheet has on a row: the first or last row of a place, and the stubs' fields.
static void sheet_marks(char *line, int row)
{
    static const char *const names[] = {"NUMBER", "DATE", "PAYEE",  "AMOUNT",
                                        "WORDS",  "MEMO", "BALANCE"};
    const struct check_stock *s = &cal_sheet.stock;
    char what[48];
    for (int place = 1; place <= s->places; place++) {
        int first = stock_place_row(s, place);
        snprintf(what, sizeof what, " PLACE %d OF %d: ROW %d ", place, s->places, first);
        if (row == first)
            place_edge(line, '=', what);
        else if (row == first + s->pitch - 1) {
            snprintf(what, sizeof what, " END OF PLACE %d ", place);
            place_edge(line, '-', what);
        }
    }
    for (int i = 0; i < s->stubs; i++)
        if (s->stub[i].row == row)
            lay(line, s->stub[i].col, names[s->stub[i].field]);
}

// One row of the sheet's page, its number at both ends; the row of units at the bottom.
static void sheet_row(struct pcl_job *job, int row, int last)
{
    char line[LINE_COLUMNS + 1];
    memset(line, ' ', LINE_COLUMNS);
    line[LINE_COLUMNS] = '\0';
    bool units = row == CAL_TOP_UNITS_ROW || row == last;
    for (int column = CAL_FIRST_COL; column <= CAL_LAST_COL; column++)
        line[column] = cal_mark(row, column, units);
    if (row != last) {
        char number[12];
        snprintf(number, sizeof number, "%2d", row);
        bool even = row % 2 == 0;
        lay(line, even ? CAL_LEFT_EVEN : CAL_LEFT_ODD, number);
        int right = (even ? CAL_RIGHT_EVEN : CAL_RIGHT_ODD) - (row >= 100 ? 1 : 0);
        lay(line, right, number);
    }
    sheet_marks(line, row);
    size_t length = LINE_COLUMNS;
    while (length > 0 && line[length - 1] == ' ')
        line[--length] = '\0';
    job_row(job, static_cast<uint16_t>(row));
    job_column(job, 0);
    job_text(job, line);
}

static void page_size(struct pcl_job *job)
{
    if (cal_sheet.stock.paper != STOCK_PAPER_NONE)
        job_printf(job, "\033&l%dA", stock_paper_pcl(cal_sheet.stock.paper));
}

int cal_sheet_page(FILE *prn)
{
    struct pcl_job job = pcl_job_on(prn);
    page_size(&job);
    job_begin(&job);
    int last = cal_sheet.rows - 1;
    for (int row = 0; row <= last; row++)
        if (row != last - 1) // a blank row above the units, as under the check's grid
            sheet_row(&job, row, last);
    job_reset(&job);
    return job.failed ? -1 : 0;
}

bool cal_specimen_job(FILE *prn, const struct check_layout *layout, struct form *c)
{
    if (!cal_sheet.stock.given)
        return write_check_job(prn, layout, c);
    copy_field(c->number, sizeof c->number, "SAMPLE");
    const struct stock_check sc = {layout, &cal_sheet.stock, cal_sheet.place, c, "1234.56 SAMPLE"};
    return write_stock_job(prn, &sc);
}
