// cal_grid.cpp — the calibration grid's marks, shared by the page of one check and the
// page of a sheet.
#include "cal_grid.h"

// The mark of one grid cell. The grid is graph paper with a line every fifth row and
// every fifth column, each line dotted at every row or column it crosses, so that a
// position is read by counting at most two dots from a line: on the lines of rows a "+"
// every fifth column and the tens digit every tenth; on the rows that rule the columns
// the units digit of every column. Dots at every cell would run together into columns,
// as rows stand closer (1/12 inch) than columns (1/10 inch).
char cal_mark(int row, int column, bool units)
{
    if (units)
        return static_cast<char>('0' + column % 10);
    if (row % 5 != 0)
        return column % 5 == 0 ? '.' : ' ';
    if (column % 10 == 0)
        return static_cast<char>('0' + column / 10 % 10);
    return column % 5 == 0 ? '+' : '.';
}
