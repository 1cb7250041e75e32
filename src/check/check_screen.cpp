// check_screen.cpp — the main screen: the title banner, the check face, the balance
// indicator and the message bar.
#include <cstring>

#include "check.h"

// The name in block letters, code page 437, 45 characters a row:
//   ╥   ╥ ╓──── ╥     ╥───╖ ╓───╖ ╓───╖ ╥╖  ╥
//   ╙╖ ╓╜ ╟──   ║     ║   ║ ╟──╥╜ ╟───╢ ║╙─╖║
//    ╙─╜  ╙──── ╙──── ╨───╜ ╨  ╙─ ╨   ╨ ╨  ╙╜
static const char banner_1[] = "  \xD2   \xD2 \xD6\xC4\xC4\xC4\xC4 \xD2     \xD2\xC4\xC4\xC4\xB7 "
                               "\xD6\xC4\xC4\xC4\xB7 \xD6\xC4\xC4\xC4\xB7 \xD2\xB7  \xD2  ";
static const char banner_2[] = "  \xD3\xB7 \xD6\xBD \xC7\xC4\xC4   \xBA     \xBA   \xBA "
                               "\xC7\xC4\xC4\xD2\xBD \xC7\xC4\xC4\xC4\xB6 \xBA\xD3\xC4\xB7\xBA  ";
static const char banner_3[] =
    "   \xD3\xC4\xBD  \xD3\xC4\xC4\xC4\xC4 \xD3\xC4\xC4\xC4\xC4 \xD0\xC4\xC4\xC4\xBD "
    "\xD0  \xD3\xC4 \xD0   \xD0 \xD0  \xD3\xBD  ";
static_assert(sizeof banner_1 == 46 && sizeof banner_2 == 46 && sizeof banner_3 == 46);

int title(void)
{
    window(15, 2, 65, 5);
    textcolor(14);
    textbackground(1);
    clrscr();
    gotoxy(4, 1);
    cprintf("%s", banner_1);
    gotoxy(4, 2);
    cprintf("%s", banner_2);
    gotoxy(4, 3);
    cprintf("%s", banner_3);
    textcolor(7);
    gotoxy(4, 4);
    cprintf("Version 2.1             Press ESCAPE to exit.");
    return 0;
}

// Clears the face's area in blue, then its shadow in black, then the face: what stays of
// the first two is the shadow and one blue cell under the face's lower left corner.
static void draw_face(void)
{
    window(6, 7, 75, 19);
    textbackground(1);
    clrscr();
    window(7, 7, 75, 19);
    textbackground(0);
    clrscr();
    window(6, 6, 74, 18);
    textbackground(15);
    clrscr();
    textcolor(0);
}

int draw_check(void)
{
    draw_face();
    gotoxy(3, 2);
    cprintf("%s", ret_address.line1);
    gotoxy(3, 3);
    cprintf("%s", ret_address.line2);
    gotoxy(3, 4);
    cprintf("%s", ret_address.line3);
    gotoxy(58, 2);
    cprintf("_________");
    gotoxy(53, 4);
    cprintf("________  %d", d.da_year);
    gotoxy(3, 6);
    cprintf("Pay to the");
    gotoxy(3, 7);
    cprintf("Order of __________________________________          $ _________");
    gotoxy(3, 9);
    cprintf("_________________________________________________________DOLLARS");
    gotoxy(3, 12);
    cprintf("For _______________________       ______________________________");
    return 0;
}

// The window is not cleared, so a shorter text leaves the end of the longer one behind.
// An overdrawn balance shows its minus sign; one that rounds to nothing shows no sign.
void print_balance(float balance)
{
    struct text_info t_info;
    gettextinfo(&t_info);
    window(32, 20, 52, 21);
    textcolor(0);
    textbackground(7);
    char amount[64];
    snprintf(amount, sizeof amount, "%.2f", static_cast<double>(balance));
    cprintf(" Balance: $%s ", strcmp(amount, "-0.00") == 0 ? amount + 1 : amount);
    textattr(t_info.attribute);
    window(t_info.winleft, t_info.wintop, t_info.winright, t_info.winbottom);
}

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
