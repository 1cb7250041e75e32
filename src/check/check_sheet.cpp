// check_sheet.cpp — the stock of VELDRAN.STK in the check writer's run, and the next free
// place of the sheet: VELDRAN.POS is moved on before a check's job is sent, so that a run
// cut short never leaves a used place marked free, and moved back only when no byte of
// the job went out.
#include "check_sheet.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "check_printer.h"
#include "sheet_place.h"

struct check_stock printer_stock;
int sheet_place = 1;

// The paper the print service is asked for is the stock's; a --paper that names another
// would print the sheet on paper it does not fit.
static void agree_paper(void)
{
    char problem[STOCK_PROBLEM_SIZE];
    int asked = printer_settings.paper_given ? static_cast<int>(printer_settings.paper) : -1;
    int paper = stock_paper_choose(&printer_stock, asked, problem, sizeof problem);
    if (paper < 0 && asked >= 0) {
        fprintf(stderr, "veldran: %s\n", problem);
        exit(2);
    }
    if (paper >= 0)
        printer_settings.paper = static_cast<enum print_paper>(paper);
}

void start_stock(void)
{
    char problem[STOCK_PROBLEM_SIZE];
    if (!read_stock(stock_name, &printer_stock, problem, sizeof problem)) {
        fprintf(stderr, "veldran: %s\n", problem);
        exit(2);
    }
    agree_paper();
    sheet_place = sheet_has_places() ? place_read(place_name, printer_stock.places) : 1;
}

bool sheet_has_places(void) { return printer_stock.given && printer_stock.places > 1; }

void sheet_place_line(char *out, size_t size)
{
    int used = sheet_place - 1;
    if (used == 0)
        snprintf(out, size, "PLACE 1 OF %d: LOAD A NEW SHEET", printer_stock.places);
    else if (used == 1)
        snprintf(out, size, "PLACE 2 OF %d: LOAD THE SHEET WITH ITS FIRST CHECK USED",
                 printer_stock.places);
    else
        snprintf(out, size, "PLACE %d OF %d: LOAD THE SHEET WITH ITS FIRST %d CHECKS USED",
                 sheet_place, printer_stock.places, used);
}

bool sheet_choose(int key)
{
    if (!sheet_has_places() || key < '1' || key >= '1' + printer_stock.places)
        return false;
    sheet_place = key - '0';
    return true;
}

static int place_after(int place) { return place % printer_stock.places + 1; }

// A file that cannot be written leaves the run's own count right; the next run may then
// offer a used place, which the panel shows before anything is printed.
void sheet_place_taken(void)
{
    if (sheet_has_places())
        place_write(place_name, place_after(sheet_place));
}

void sheet_place_done(bool sent)
{
    if (!sheet_has_places())
        return;
    if (sent)
        sheet_place = place_after(sheet_place);
    else
        place_write(place_name, sheet_place);
}
