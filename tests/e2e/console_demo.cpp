// console_demo.cpp — a small program that draws through the console and reads keys, for
// the end-to-end tests of the terminal: a title bar, a double-lined box with blinking
// text, a narrow window that wraps and scrolls, every colour, code-page-437 glyphs, and a
// key loop that writes each code getch gives to keys.log (and to the screen).
//   Ctrl-X ends normally; '!' leaves through exit(7) from inside a routine.
#include <cstdio>
#include <cstdlib>

#include "console.h"

static void draw_box(int left, int top, int right, int bottom)
{
    gotoxy(left, top);
    cprintf("%c", 201);
    for (int x = left + 1; x < right; x++)
        cprintf("%c", 205);
    cprintf("%c", 187);
    for (int y = top + 1; y < bottom; y++) {
        gotoxy(left, y);
        cprintf("%c", 186);
        gotoxy(right, y);
        cprintf("%c", 186);
    }
    gotoxy(left, bottom);
    cprintf("%c", 200);
    for (int x = left + 1; x < right; x++)
        cprintf("%c", 205);
    cprintf("%c", 188);
}

static void draw(void)
{
    textattr(0x1E); // yellow on blue
    window(1, 1, 80, 1);
    clrscr();
    cprintf("CONSOLE DEMO");
    window(1, 1, 80, 25);
    textattr(0x1F);
    draw_box(10, 3, 40, 8);
    gotoxy(12, 5);
    textcolor(14 + 128); // yellow, blinking
    textbackground(4);   // on red
    cprintf("BLINK");
    window(50, 3, 59, 6); // 10 x 4: 43 characters wrap, and scroll the window once
    textattr(0x2E);
    clrscr();
    cprintf("0123456789ABCDEFGHIJabcdefghijKLMNOPQRSTuvw");
    window(1, 1, 80, 25);
    for (int c = 0; c < 16; c++) {
        gotoxy(1 + c, 10);
        textattr(c);
        cprintf("%X", c);
    }
    for (int b = 0; b < 8; b++) {
        gotoxy(1 + b, 11);
        textattr(0x0F | b << 4);
        cprintf("%d", b);
    }
    textattr(0x07);
    gotoxy(1, 12);
    cprintf("%c%c%c%c%c%c%c%c%c%c", 176, 177, 178, 219, 130, 129, 171, 1, 3, 26);
    gotoxy(1, 24);
    cprintf("ROW 24");
    gotoxy(1, 25);
    cprintf("ROW 25");
    gotoxy(1, 14);
    cprintf("ready");
}

static void leave_from_inside(void)
{
    fcloseall();
    exit(7);
}

static void note_key(FILE *log, int key, int count)
{
    fprintf(log, "%d\n", key);
    fflush(log);
    gotoxy(1 + (count % 20) * 4, 16);
    cprintf("%-4d", key);
    gotoxy(1, 18);
}

int main(void)
{
    FILE *log = fopen("keys.log", "w");
    if (log == nullptr)
        return 1;
    draw();
    _setcursortype(CURSOR_NORMAL);
    gotoxy(1, 18);
    for (int count = 0;; count++) {
        int key = getch();
        note_key(log, key, count);
        if (key == 24)
            break;
        if (key == '!')
            leave_from_inside();
    }
    fclose(log);
    gotoxy(5, 20);
    cprintf("bye");
    return 0;
}
