// check_job.h — the PCL job of one check: its five texts at the positions of a layout, on
// its own or at a place of a sheet of VELDRAN.STK with the sheet's stubs.
#pragma once

#include <cstdio>

struct check_layout;
struct check_stock;
struct form;

// The commands of one check's job to prn, in the order the printer needs them, at the
// positions of layout; it stops at the first write that fails and returns true then.
bool write_check_job(FILE *prn, const struct check_layout *layout, const struct form *c);

// One check on a sheet: the place (1..stock->places) and the balance after the check, as
// its stubs print it.
struct stock_check {
    const struct check_layout *layout;
    const struct check_stock *stock;
    int place;
    const struct form *c;
    const char *balance;
};

// The check's job at its place, the layout's rows measured from the place's first row, and
// the stubs' fields at their own positions on the sheet, all in one job; it begins with
// the page-size command when the stock names its paper. True at the first failed write.
bool write_stock_job(FILE *prn, const struct stock_check *sc);
