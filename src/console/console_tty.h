// console_tty.h — what the terminal files share among themselves: the terminal's file
// descriptors and size, what it can show, the signal flags, the renderer's controls and
// the code-page-437 table. The rest of the console sees only console_internal.h.
#pragma once

#include <csignal>
#include <cstddef>

#include "cp437.h" // the code-page-437 table

// Our own copies of the terminal's descriptors: the program may close stdin and stdout
// (fcloseall) before it exits, and the terminal must still be put back after that.
extern int tty_in, tty_out;
void tty_write(const char *bytes, size_t length); // all of it; a hung-up terminal is ignored

// What part of the 80x25 screen the terminal shows, and how it shows colours.
extern int tty_rows, tty_cols; // at most 25 and 80
extern bool tty_eight_colours; // bright text colours as bold
extern bool tty_linux_console; // cursor shapes in the Linux console's own form
bool tty_measure(void);        // reads the size; false when it cannot be read
int tty_colour_count(void);    // from COLORTERM and TERM's terminfo entry; -1 when unknown

// Raw mode and back; both only call write and tcsetattr, so signal handlers use them.
void tty_enter_raw(void);
void tty_give_back(void);

// Set by the signal handlers, acted on by the key reader and the sleeper.
extern volatile sig_atomic_t tty_hangup; // the terminal is gone, or SIGHUP came
extern volatile sig_atomic_t tty_redraw; // resized, or taken back after a stop
extern int tty_wake_fd;                  // readable when a handler has set a flag
void tty_install_signals(void);
bool tty_handle_events(void); // redraws when asked; true when the terminal is gone

// What the program sets in the terminal when it takes it, and puts back when it gives it back
// (after the renderer's restore sequence).
const char *term_modes(bool on, size_t *length);

// The renderer.
void render_invalidate(void); // next refresh clears and draws everything
const char *
render_restore_sequence(size_t *length); // cursor to the model's, colours and cursor shape back

// The glyphs in the terminal's character set.
void cp437_use_charset(const char *codeset); // the terminal's: "UTF-8" until told otherwise
const char *cp437_locale_codeset(void);      // the user's locale's, as nl_langinfo names it
// The glyph in that character set (0 and 32 are blank); *line_set: a piece of the
// terminal's line-drawing set, to be written between ESC ( 0 and ESC ( B.
const char *cp437_glyph(unsigned char code, bool *line_set);
