// console_internal.h — what the console's own files share: the screen model that is the
// truth of what the screen shows, and the hooks between the model and the terminal.
#pragma once

#include "console.h"

struct console_model {
    screen_cell cells[SCREEN_HEIGHT][SCREEN_WIDTH]; // [row-1][column-1]
    int winleft, wintop, winright, winbottom;       // absolute, 1-based
    int curx, cury;                                 // window-relative, 1-based
    unsigned char attribute;
    int cursor_shape;
};

extern console_model con;

// Puts the model in its start state: blank light-grey-on-black screen, whole-screen window.
void model_reset(void);

// Called at the top of every console service: the first call attaches the terminal,
// unless the console runs headless (tests).
void console_ready(void);
bool console_is_headless(void);

// One beep: the terminal's bell, or an event in the headless log.
void console_bell(void);

// Keys: what getch reads. Plain keys 0-255, extended keys KEY_EXTENDED + scan code,
// KEY_HANGUP when the terminal is gone or the scripted keys have run out.
enum { KEY_EXTENDED = 0x100, KEY_HANGUP = -1 };

// The terminal side (console_term.cpp, console_render.cpp, console_keys.cpp).
void term_attach(void);  // raw mode, size check, signals, exit hook; exits 2 when unusable
void term_refresh(void); // send the cells that changed since the last refresh
int term_read_key(void); // blocking; refreshes first
void term_bell(void);    // one BEL
void term_sleep(unsigned ms);

// The line input that replaces stdin once the console is ready (console_files.cpp).
FILE *line_input_stream(void);

// The end of the run when the terminal has hung up: files closed, status 0.
[[noreturn]] void console_hang_up(void);

// Lets go of PRN, so that the next write opens it afresh in the current folder.
void printer_release(void);
