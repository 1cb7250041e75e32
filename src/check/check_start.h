// check_start.h — the start of a run and what it fixes for the whole run: the printer
// layout from VELDRAN.CFG, today's date and month name, and the return address.
#pragma once

#include <cstdint>
#include <cstdio>

#include "console.h"

// Printer layout of the check stock, read from VELDRAN.CFG in this order: rows of 1/12
// inch, columns of 1/10 inch. num_row is read and kept, never sent: the figures print on
// the payee's row.
struct check_layout {
    uint16_t date_row, date_col;
    uint16_t pay_row, pay_col;
    uint16_t num_row, num_col;
    uint16_t eng_row, eng_col;
    uint16_t memo_row, memo_col;
};

// The return address, three lines as read, each usually ending in a newline.
struct addr {
    char line1[42];
    char line2[42];
    char line3[42];
};

// Written at start-up only, read for the rest of the run.
extern struct check_layout printer_layout;
extern FILE *finput; // VELDRAN.CFG while it is read
extern struct date d;
extern char month_word[7];
extern struct addr ret_address;

// Reads VELDRAN.CFG (or prints the not-configured notice and exits 0), prepares the
// screen, the date and the return address, and draws the check face.
void start_up(void);

// Reads the ten layout values of VELDRAN.CFG into layout; without the file, prints the
// not-configured notice and exits 0. Returns 0.
int read_config(struct check_layout *layout);

int get_address(void);
int convert_month(int month);
