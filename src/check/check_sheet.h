// check_sheet.h — the check writer on a stock of VELDRAN.STK: the stock read at start-up,
// the place of the sheet the next check goes to, kept in VELDRAN.POS, the load panel's
// line and keys for it.
#pragma once

#include <cstddef>

#include "check_stock.h"

// Read at start-up, read for the rest of the run; printer_stock.given is false without a
// stock file, and then nothing here changes a job or the panel.
extern struct check_stock printer_stock;
extern int sheet_place; // the next free place, 1..printer_stock.places

// Reads VELDRAN.STK and, for a sheet of more than one place, VELDRAN.POS. A fault of the
// stock file, or a --paper that names another paper than it, is told on stderr and ends
// the run with status 2, before the terminal is taken.
void start_stock(void);

// True when the sheet has more than one place: the panel tells and chooses it.
bool sheet_has_places(void);

// "PLACE 2 OF 3: LOAD THE SHEET WITH ITS FIRST CHECK USED" for the next place.
void sheet_place_line(char *out, size_t size);

// A key at the load panel: one of 1..places makes it the next place; true then.
bool sheet_choose(int key);

// Before a check's job is sent: VELDRAN.POS already names the place after it.
void sheet_place_taken(void);

// After the job: sent says whether any byte of it went out. A job that sent nothing
// leaves its place free, in VELDRAN.POS too; otherwise the place is spoiled or printed.
void sheet_place_done(bool sent);
