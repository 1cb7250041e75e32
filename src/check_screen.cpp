// check_screen.cpp — the main screen: the title banner, the check face, the balance
// indicator and the message bar.
#include <cstring>

#include "check.h"

int message(const char *words)
{
    window(6, 22, 76, 24); // the bar's shadow
    textbackground(0);
    clrscr();
    window(5, 21, 75, 23);
    textcolor(14);
    textbackground(4);
    clrscr();
    int n = static_cast<int>(strlen(words));
    gotoxy(36 - n / 2, 2); // ignored for texts too long to centre: they start top left
    cprintf("%s", words);
    window(6, 6, 74, 19);
    return 0;
}
