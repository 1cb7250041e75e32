// console_render.h — the renderer: a function of the screen model, what the terminal shows
// and how, and its own memory of the last frame, that returns the bytes of the next frame
// (console_render.cpp). It writes nothing itself.
#pragma once

#include <csignal>
#include <cstddef>
#include <memory>
#include <string>

#include "console_glyphs.h"
#include "console_model.h"
#include "console_sequences.h"

// What part of the 80x25 screen the terminal shows, and how it shows it.
struct terminal_view {
    int rows = SCREEN_HEIGHT, cols = SCREEN_WIDTH; // at most 25 and 80
    bool eight_colours = false;                    // bright text colours as bold
    bool linux_console = false;                    // cursor shapes in the Linux console's own form
    bool erase_in_colour = false; // erasing fills with the current background, as xterm's does
    bool wider = false, taller = false; // room right of or below the screen, which an erase
                                        // to the end of a row or of the screen would paint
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
    // The last frame's bytes, built where the one before was; made at the first frame, so
    // that the console's own record is still initialised at compile time.
    std::unique_ptr<std::string> frame;
};

// The bytes that bring the terminal from what r says it shows to the model: only the cells
// that look different, the cursor where the model has it. r follows; the bytes are r's
// until the next frame.
const std::string &render_frame(const struct screen_model &m, const struct terminal_view &t,
                                const struct glyph_set &g, struct render_state *r);

// Forgets what the terminal shows: the next frame repaints it all.
void render_invalidate(struct render_state *r, const struct terminal_view &t);

// The way out: the cursor to the model's, colours and cursor shape back.
const char *render_restore_sequence(const struct render_state *r, size_t *length);

// Where the terminal shows the model's cursor, 0-based.
void render_cursor_place(const struct screen_model &m, const struct terminal_view &t, int *x,
                         int *y);
