// console.h — the text screen, keyboard, speaker, clock, printer and files that the
// program runs on: an 80x25 colour text console kept in memory and shown on the terminal.
#pragma once

#include <cstdint>
#include <cstdio>
#include <exception>

// One screen cell: a code-page-437 character and its attribute
// (bits 0-3 text colour, 4-6 background, 7 blink).
struct screen_cell {
    unsigned char ch;
    unsigned char attr;
};

struct text_info {
    unsigned char winleft, wintop, winright, winbottom; // absolute, 1-based
    unsigned char attribute, normattr;
    unsigned char currmode, screenheight, screenwidth;
    unsigned char curx, cury; // window-relative
};

struct date {
    int16_t da_year; // e.g. 1992
    int8_t da_day;   // 1-31
    int8_t da_mon;   // 1-12
};

enum { SCREEN_WIDTH = 80, SCREEN_HEIGHT = 25 };

// The window, in absolute corners; positions are relative to it.
void window(int left, int top, int right, int bottom);
void whole_window(void); // window(1, 1, 80, 25): the whole screen
void gotoxy(int x, int y);
int wherex(void);
int wherey(void);
void clrscr(void);

void textcolor(int color);
void textbackground(int color);
void textattr(int attribute);
void gettextinfo(struct text_info *info);

int cprintf(const char *format, ...) __attribute__((format(printf, 1, 2)));

enum { CURSOR_HIDDEN = 0, CURSOR_SOLID = 1, CURSOR_NORMAL = 2 };
void _setcursortype(int shape);

// Absolute rectangles to and from memory, 2 bytes a cell; 1 on success, 0 if off the screen.
int gettext(int left, int top, int right, int bottom, void *buffer);
int puttext(int left, int top, int right, int bottom, const void *buffer);

// Next key, 0-255; an extended key gives 0 and then its scan code.
int getch(void);
// The same, if a key comes within ms; -1 when none came. A hang-up ends the run as in getch.
int getch_within(unsigned ms);
// Thrown by getch when the keys have run out for good (a test's script): it unwinds the
// program to whoever drove it, and ends the line input there.
struct console_keys_ended : std::exception {
    const char *what() const noexcept override { return "the keys ran out"; }
};

// The screen as the shell gets it back: the whole screen as the window, light grey on
// black, the normal cursor, cleared.
void screen_for_shell(void);
// Leaves for the shell: that screen shown, the terminal given back as it was, and the run
// ends with status; 128 + a signal's number dies of that signal, as a shell reports it.
[[noreturn]] void leave_for_shell(int status);
// What the program must still do when a signal ends the run (TERM, INT, QUIT, ABRT): called
// from the signal's handler once the terminal is given back, so with async-signal-safe
// calls only. Every other end of a run goes through exit, and atexit hears it.
void at_fatal_signal(void (*last_words)(void));

void sound(unsigned hz);
void nosound(void);
void delay(unsigned ms);
void getdate(struct date *today);

// Files: "r", "w" and "a" are text streams with CR LF line ends on disk and Ctrl-Z as the
// end of a file; "rb" and the other binary modes are the bytes unchanged. Streams written
// in text mode are flushed to the disk when they are closed, and fclose reports a failure.
FILE *dos_fopen(const char *path, const char *mode);

#include "append_record.h" // a record appended whole or not at all (the formats' library)

// The printer: the file PRN in the current directory, appended to, binary and unbuffered.
// A failed write makes the stdio call fail with errno set; the next write opens PRN again.
extern FILE *stdprn;

// A printer that takes no byte for this long (30 s at the start) is not ready: the write
// fails with ETIME. Returns the limit it replaces. A hang-up during the wait ends the run.
int printer_patience(int ms);
// The bytes that have reached PRN in this run: a job that failed after this count moved
// has left a fragment on the printer.
unsigned long printer_bytes_sent(void);

// The names of the 16 text colours and of the keys the programs test for. A background
// keeps only the low three bits of its colour: WHITE shows as LIGHT_GREY there.
enum text_colour {
    BLACK = 0,
    BLUE = 1,
    GREEN = 2,
    CYAN = 3,
    RED = 4,
    MAGENTA = 5,
    BROWN = 6,
    LIGHT_GREY = 7,
    DARK_GREY = 8,
    LIGHT_BLUE = 9,
    LIGHT_GREEN = 10,
    LIGHT_CYAN = 11,
    LIGHT_RED = 12,
    LIGHT_MAGENTA = 13,
    YELLOW = 14,
    WHITE = 15,
};

// What getch gives for these keys; KEY_SCAN_PREFIX comes first of an extended key's two.
enum {
    KEY_SCAN_PREFIX = 0,
    KEY_CTRL_C = 3,
    KEY_CTRL_D = 4,
    KEY_BACKSPACE = 8,
    KEY_ENTER = 13,
    KEY_ESCAPE = 27,
    // The second code of a typed character that code page 437 lacks (Ø, €): no DOS key has
    // it. The character can be stored nowhere, so a field rings for it.
    KEY_NOT_IN_CP437 = 0xFF,
};
