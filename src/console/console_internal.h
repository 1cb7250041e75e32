// console_internal.h — what the console's own files share: the one record of the console
// (the screen model that is the truth of what the screen shows, the device it is shown on),
// the services' steps, and the hooks between the model and the terminal.
#pragma once

#include "console.h"
#include "console_keys.h"
#include "console_state.h"

// Puts the model in its start state: blank light-grey-on-black screen, whole-screen window.
void model_reset(void);

// Called at the top of every console service: the first call attaches the device and makes
// stdin the console's line input.
void console_ready(void);

// The program now waits, for a key or for time to pass: the screen is brought up to date,
// and whatever was printed is a finished job, so PRN is let go.
void console_waits(void);

// One beep: the terminal's bell, or an event in the headless log.
void console_bell(void);

// The terminal side (console_term.cpp, console_render.cpp, console_input.cpp).
void term_attach(void);  // raw mode, size check, signals, exit hook; exits 2 when unusable
void term_refresh(void); // send the cells that changed since the last refresh
int term_read_key(void); // blocking
int term_read_key_within(unsigned ms);
void term_bell(void); // one BEL
void term_sleep(unsigned ms);

// The line input that replaces stdin once the console is ready (console_line_input.cpp).
FILE *line_input_stream(void);

// The end of the run when the terminal has hung up: files closed, status 0.
[[noreturn]] void console_hang_up(void);

// Lets go of PRN, so that the next write opens it afresh in the current folder.
void printer_release(void);
