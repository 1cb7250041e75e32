// console_tty.h — what the terminal files share among themselves: writing to the terminal,
// its size and colours, its modes, its signals, the renderer's controls and the
// code-page-437 table. Their state is con.tty, con.glyphs and con.render (console_state.h).
#pragma once

#include <cstddef>
#include <ctime>

#include "console_state.h"
#include "cp437.h" // the code-page-437 table

void tty_write(const char *bytes, size_t length); // all of it; a hung-up terminal is ignored

// What part of the 80x25 screen the terminal shows (con.tty.rows, cols), and how it shows
// colours.
bool tty_measure(void); // reads the size; false when it cannot be read
struct terminal_traits {
    int colours;           // from COLORTERM and TERM's terminfo entry; -1 when unknown
    bool erases_in_colour; // TERM's entry says erasing fills with the background colour
};
struct terminal_traits tty_terminal_traits(void);

// Raw mode and back; both only call write and tcsetattr, so signal handlers use them.
void tty_enter_raw(void);
void tty_give_back(void);

// The handlers set con.tty.hangup and redraw and wake con.tty.wake_fd; the key reader,
// the sleeper and the printer's wait act on them.
void tty_install_signals(void);
bool tty_handle_events(void); // redraws when asked; true when the terminal is gone

// When a wait of ms that begins now ends: ms after the end of the last wait when that ended
// less than ms ago (the drawing between two steps of an animation is taken out of the
// wait, and the steps do not drift), else ms from now. last is {0, 0} after a key read.
struct timespec tty_wait_deadline(struct timespec now, struct timespec last, unsigned ms);

// What the program sets in the terminal when it takes it, and puts back when it gives it back
// (after the renderer's restore sequence).
const char *term_modes(bool on, size_t *length);

// The renderer.
void render_invalidate(void); // forget what the terminal shows: the next refresh repaints
void render_cursor_place(int *x, int *y); // where the terminal shows the cursor, 0-based
const char *
render_restore_sequence(size_t *length); // cursor to the model's, colours and cursor shape back

// The glyphs in the terminal's character set.
void cp437_use_charset(const char *codeset); // the terminal's: "UTF-8" until told otherwise
const char *cp437_locale_codeset(void);      // the user's locale's, as nl_langinfo names it
// The glyph in that character set (0 and 32 are blank); *line_set: a piece of the
// terminal's line-drawing set, to be written between ESC ( 0 and ESC ( B.
const char *cp437_glyph(unsigned char code, bool *line_set);
