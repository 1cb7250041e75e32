// session_record.cpp — runs the check writer headless on the keys of a file, with the very
// renderer of the real program making its frames, and records every refresh: what was
// sent, and the screen model the terminal should show after it. The refreshes come where
// the real program makes them, before every key read, before every delay and at exit, so
// their bytes are the bytes the program sends a terminal for the same keys.
//
//   session_record KEYS_FILE [eight] > RECORD   (in a folder with VELDRAN.CFG and RETURN.ADR)
//
// "eight" renders for a terminal of 8 colours (bright text as bold), else for 16 or more.
//
// The record, one entry per refresh:
//   "refresh KIND MS LENGTH\n", LENGTH bytes sent, "cursor X Y SHAPE\n" (0-based, the
//   terminal's cursor), then 25 lines, each 80 UTF-8 glyphs, a tab, 160 hex digits of
//   attributes. KIND is key, delay or exit; MS is the delay's length, else 0.
// first "attach LENGTH\n" with the bytes that take the terminal, and last "restore LENGTH\n"
// with the bytes that give it back.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "check.h"
#include "console_render.h"
#include "console_state.h"
#include "console_test.h"
#include "console_tty.h"
#include "cp437.h"

static std::string out; // the record, written at exit: the program may close stdout first
static int out_fd = -1;
static terminal_view view; // the terminal the frames are for

static void record(const char *kind, unsigned ms)
{
    std::string bytes = render_frame(con.screen, view, con.glyphs, &con.render);
    out += "refresh " + std::string(kind) + " " + std::to_string(ms) + " " +
           std::to_string(bytes.size()) + "\n" + bytes;
    int x, y;
    render_cursor_place(con.screen, view, &x, &y);
    out += "cursor " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(con.screen.cursor_shape) + "\n";
    for (int row = 0; row < SCREEN_HEIGHT; row++) {
        for (int col = 0; col < SCREEN_WIDTH; col++)
            out += cp437_utf8(con.screen.cells[row][col].ch);
        out += '\t';
        for (int col = 0; col < SCREEN_WIDTH; col++) {
            char hex[3];
            snprintf(hex, sizeof hex, "%02x", con.screen.cells[row][col].attr);
            out += hex;
        }
        out += '\n';
    }
}

static void at_end(void)
{
    record("exit", 0);
    size_t length;
    const char *restore = render_restore_sequence(&con.render, &length);
    std::string back(restore, length);
    back += term_modes_off;
    out += "restore " + std::to_string(back.size()) + "\n" + back;
    for (size_t done = 0; done < out.size();) {
        ssize_t n = write(out_fd, out.data() + done, out.size() - done);
        if (n <= 0)
            _exit(3);
        done += static_cast<size_t>(n);
    }
}

int main(int argc, char *argv[])
{
    bool eight = argc == 3 && std::string(argv[2]) == "eight";
    if (argc != 2 && !eight) {
        fprintf(stderr, "usage: session_record KEYS_FILE [eight]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string keys = (std::ostringstream() << in.rdbuf()).str();
    out_fd = dup(STDOUT_FILENO);
    console_headless();
    view.eight_colours = eight;
    view.erase_in_colour = true; // as TERM=xterm-256color's entry says, which the bench uses
    render_invalidate(&con.render, view);
    std::string modes = term_modes_on;
    out += "attach " + std::to_string(modes.size()) + "\n" + modes;
    console_type(keys);
    console_on_delay([](unsigned ms) { record("delay", ms); });
    console_on_key([] { record("key", 0); });
    atexit(at_end);
    return check_main();
}
