// console_tty.h — the terminal as the console's device (console_term.cpp, with its signals,
// and console_input.cpp, its key reader): what the two files share, and what the tests of
// the waits and of the key reader call.
#pragma once

#include <cstddef>
#include <ctime>

// Raw mode, size check, signals, exit hook; exits 2 when the terminal is unusable.
void term_attach(void);

void tty_write(const char *bytes, size_t length); // all of it; a hung-up terminal is ignored

// Redraws when a signal asked for it; true when the terminal is gone.
bool tty_handle_events(void);
// Empties the pipe that wakes the waits, once poll has said that it is readable.
void tty_drain_wake(void);

int term_read_key(void);               // blocking: a key code, or KEY_HANGUP
int term_read_key_within(unsigned ms); // the same, or KEY_NONE when ms pass without a key
void term_sleep(unsigned ms);
void term_refresh(void); // the renderer's next frame, written

// When a wait of ms that begins now ends: ms after the end of the last wait when that ended
// less than ms ago (the drawing between two steps of an animation is taken out of the
// wait, and the steps do not drift), else ms from now. last is {0, 0} after a key read.
struct timespec tty_wait_deadline(struct timespec now, struct timespec last, unsigned ms);

// What the program sets in the terminal when it takes it, and puts back when it gives it
// back (after the renderer's restore sequence).
extern const char term_modes_on[];
extern const char term_modes_off[];
