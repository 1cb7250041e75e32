// cal_grid.h — the mark of one cell of the calibration grid.
#pragma once

// The mark of a grid cell at row and column: on a row of units, the column's units digit.
char cal_mark(int row, int column, bool units);
