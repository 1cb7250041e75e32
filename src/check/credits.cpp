// credits.cpp — the closing screen: two reminders at the top of a black screen, and the
// console left so that the shell's prompt comes up on row 22.
#include "credits.h"

#include "console.h"

int goodbye(int log_incomplete)
{
    textbackground(BLACK);
    textcolor(WHITE);
    gotoxy(21, 2);
    cprintf("DID YOU REMEMBER TO SIGN YOUR CHECKS?");
    gotoxy(14, 3);
    if (log_incomplete)
        cprintf("Some entries could NOT be written to CHECK.LOG file.");
    else
        cprintf("Current entries have been written to CHECK.LOG file.");
    window(1, 1, 80, 24); // the whole screen but its last row
    textcolor(LIGHT_GREY);
    gotoxy(1, 22);
    return 0;
}
