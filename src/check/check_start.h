// check_start.h — the start of a run and what it fixes for the whole run: the printer
// layout from VELDRAN.CFG, today's date and month name, and the return address.
#pragma once

#include <cstdint>
#include <cstdio>

#include "check_layout.h"
#include "console.h"

// The return address, three lines as read, each usually ending in a newline.
struct addr {
    char line1[42];
    char line2[42];
    char line3[42];
};

// Written at start-up only, read for the rest of the run.
extern struct check_layout printer_layout;
extern struct date d;
extern char month_word[7];
extern struct addr ret_address;

// Reads VELDRAN.CFG (or prints the not-configured notice and exits 0), prepares the
// screen, the date and the return address, and draws the check face.
void start_up(void);

// Today's date from the console's clock into d, and its month's name into month_word.
void learn_today(void);

int get_address(void);
int convert_month(int month);
