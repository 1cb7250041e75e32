// console_state.h — the console's one record: the screen model, the device it is shown on,
// and what the terminal, the renderer, the key reader, the printer and the line input must
// remember between calls. Everything the console keeps lives in con; the signal handlers
// touch only the members marked volatile sig_atomic_t, and what they read of the rest.
#pragma once

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <termios.h>

#include "console.h"
#include "console_device.h"
#include "console_keys.h"
#include "console_sequences.h"
#include "printer_port.h"

// The terminal: our own copies of its descriptors (the program may close stdin and stdout
// with fcloseall before it exits, and the terminal must still be put back after that), its
// size and colours, its modes, and the flags that its signal handlers set.
struct tty_state {
    int in = -1, out = -1;
    int rows = SCREEN_HEIGHT, cols = SCREEN_WIDTH; // what it shows: at most 25 and 80
    bool eight_colours = false;                    // bright text colours as bold
    bool linux_console = false;                    // cursor shapes in the Linux console's own form
    bool erase_in_colour = false; // erasing fills with the current background, as xterm's does
    bool wider = false, taller = false; // room right of or below the screen, which an erase
                                        // to the end of a row or of the screen would paint
    struct termios original {};         // the terminal as the user had it
    struct termios raw_mode {};
    volatile sig_atomic_t in_use = 0; // attached and not yet given back for good
    volatile sig_atomic_t is_raw = 0;
    volatile sig_atomic_t hangup = 0; // the terminal is gone, or SIGHUP came
    volatile sig_atomic_t redraw = 0; // resized, or taken back after a stop
    int wake_fd = -1;                 // readable when a handler has set a flag
    int wake_write_fd = -1;
    struct timespec waited_until {}; // the deadline of the last wait; {0, 0} after a key read
};

// The terminal's character set, when it is not UTF-8: each code page 437 code as one byte
// of it, or as a piece of its line-drawing set.
struct glyph_set {
    bool utf8 = true;
    char local[256][2] = {};
    bool from_line_set[256] = {};
    char locale_codeset[64] = {}; // the user's locale's set, as cp437_locale_codeset last read it
};

enum { RESTORE_SIZE = 64 };

// The renderer's memory of what the terminal shows and of the state the last frame left it
// in, and the way out that it keeps ready for a signal handler: two buffers, so that a
// handler never sees one half rewritten.
struct render_state {
    screen_cell shown[SCREEN_HEIGHT][SCREEN_WIDTH] = {}; // a blank's colour: its background's
    bool shown_unknown = true; // after attach, resize or resume: clear and draw everything
    term_cursor at;            // where the terminal's cursor is
    int pen = -1;              // the attribute the terminal writes in; -1 not known
    int visible = -1;          // the cursor shown (1), hidden (0), not known (-1)
    int shown_shape = -1;
    int cursor_x = -1, cursor_y = -1; // the program's cursor as the restore sequence has it
    char restore[2][RESTORE_SIZE] = {};
    size_t restore_length[2] = {};
    volatile sig_atomic_t restore_current = 0;
};

// The key reader: bytes read from the terminal and not yet decoded, the decoder's memory,
// and the second code of an extended key that getch has not handed over yet.
struct key_input {
    unsigned char pending[128] = {};
    size_t pending_length = 0;
    key_decoder decoder;
    int pending_scan = -1;
};

enum { LONGEST_TYPED_LINE = 127 };

// The line input that stands in for stdin: the rest of the typed line that the stream has
// not handed over yet.
struct line_input {
    FILE *stream = nullptr;
    char ahead[LONGEST_TYPED_LINE + 1] = {}; // the line and its '\n'
    size_t ahead_start = 0, ahead_length = 0;
};

struct console_state {
    // The screen model: the truth of what the screen shows.
    screen_cell cells[SCREEN_HEIGHT][SCREEN_WIDTH]; // [row-1][column-1]
    int winleft, wintop, winright, winbottom;       // absolute, 1-based
    int curx, cury;                                 // window-relative, 1-based
    unsigned char attribute;
    int cursor_shape;

    const console_device *device = &terminal_device; // unless a test chose another
    bool ready = false;                              // the device attached and stdin the line input

    tty_state tty;
    glyph_set glyphs;
    render_state render;
    key_input keys;
    printer_port printer; // PRN; let go whenever the program waits
    line_input line;
};

extern console_state con;
