// check_panel.cpp — the pop-up panel: a rectangle that opens from its centre column over
// the check face, shows the load-the-check text or takes the beginning balance, and gives
// the screen under it back as it was.
#include <cstdlib>
#include <cstring>

#include "check_keys.h"
#include "check_money.h"
#include "check_panel.h"
#include "check_sheet.h"
#include "console.h"
#include "edit.h"

// Widens a full-height window from the centre column by one column on each side per
// step, clearing each step in the current colours; the wait comes before every step so
// that the very first column is seen too. The last step's window stays current.
static void sweep_from_centre(int left, int top, int right, int bottom)
{
    int centre = left + (right - left) / 2;
    for (int k = 0; centre - k >= left; k++) {
        delay(10);
        window(centre - k, top, centre + k, bottom);
        clrscr();
    }
}

money_cents open_window(int left, int top, int right, int bottom, int tcolor, int bcolor,
                        int message, int flag3)
{
    unsigned char store_window[4096]; // 2048 cells: the whole screen fits
    money_cents balance = 0;

    gettext(left, top, right, bottom, store_window);
    _setcursortype(CURSOR_HIDDEN);
    textbackground(bcolor);
    textcolor(tcolor);
    sweep_from_centre(left, top, right, bottom);

    if (message == 1)
        print_check_message();
    else
        balance = print_balance_message();

    if (flag3 == 1) {
        int key = question_key();
        while (message == 1 && sheet_choose(static_cast<char>(key))) { // another place
            print_place_line();
            key = question_key();
        }
        if (key == KEY_ESCAPE)
            leave_for_shell(1); // the panel is left as it is, and the run ends with status 1
    }

    sweep_from_centre(left, top, right, bottom); // wipes the text away, same pace
    puttext(left, top, right, bottom, store_window);
    _setcursortype(CURSOR_NORMAL);
    return balance;
}

int print_check_message(void)
{
    cprintf("\n  PLEASE CENTER CHECK FACE DOWN ON FEEDER TRAY, PUSH CHECK\r\n");
    cprintf(" IN TO ENGAGE ROLLERS, PRESS LOAD KEYS, THEN PRESS ANY KEY.");
    print_place_line();
    return 0;
}

// On a sheet of more than one place, the place the check goes to, under the text, with
// the keys that choose another.
void print_place_line(void)
{
    if (!sheet_has_places())
        return;
    char line[80];
    sheet_place_line(line, sizeof line);
    int margin = (59 - static_cast<int>(strnlen(line, 59))) / 2; // centred, and a key later
    gotoxy(2, 4);                                                // clears a longer one
    cprintf("%*s%-*.59s", margin, "", 59 - margin, line);
}

money_cents print_balance_message(void)
{
    char buffer[15] = "";

    gotoxy(6, 2);
    cprintf("PLEASE ENTER THE BEGINNING BALANCE [Without commas]");
    gotoxy(25, 3);
    cprintf("$");
    _setcursortype(CURSOR_NORMAL);
    read_balance(buffer, 12);
    money_cents balance = money_read(buffer);
    _setcursortype(CURSOR_HIDDEN);
    return balance;
}
