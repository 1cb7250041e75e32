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

#include "console_device.h"
#include "console_glyphs.h"
#include "console_keys.h"
#include "console_line_input.h"
#include "console_model.h"
#include "console_render.h"
#include "printer_port.h"

// The terminal: our own copies of its descriptors (the program may close stdin and stdout
// with fcloseall before it exits, and the terminal must still be put back after that), what
// it shows of the screen and how, its modes, and the flags that its signal handlers set.
struct tty_state {
    int in = -1, out = -1;
    terminal_view view;
    struct termios original {}; // the terminal as the user had it
    struct termios raw_mode {};
    volatile sig_atomic_t in_use = 0; // attached and not yet given back for good
    volatile sig_atomic_t is_raw = 0;
    volatile sig_atomic_t hangup = 0;            // the terminal is gone, or SIGHUP came
    volatile sig_atomic_t redraw = 0;            // resized, or taken back after a stop
    void (*volatile last_words)(void) = nullptr; // at_fatal_signal's: the program's last act
    int wake_fd = -1;                            // readable when a handler has set a flag
    int wake_write_fd = -1;
    struct timespec waited_until {}; // the deadline of the last wait; {0, 0} after a key read
};

// The key reader: bytes read from the terminal and not yet decoded, the decoder's memory,
// the second code of an extended key that getch has not handed over yet, and how many of
// the bytes still to be read were typed before raw mode was taken (the terminal's line
// mode had made their Enter an LF).
struct key_input {
    unsigned char pending[128] = {};
    size_t pending_length = 0;
    key_decoder decoder;
    int pending_scan = -1;
    size_t typed_ahead = 0;
};

struct console_state {
    screen_model screen; // the truth of what the screen shows

    const console_device *device = &terminal_device; // unless a test chose another
    bool ready = false;                              // the device attached and stdin the line input

    tty_state tty;
    glyph_set glyphs;
    render_state render;
    key_input keys;
    printer_port printer; // PRN; let go whenever the program waits
    line_input line;
    FILE *line_stream = nullptr; // the line input as a stream: stdin, unless the program closed it
};

extern console_state con;
