// console_line_input.cpp — the keyboard line input that stands in for stdin: a line typed
// with echo at the console cursor, edited with Backspace, handed to the stream's reader a
// piece at a time. A client of console.h: it reads keys and draws through the public calls
// alone; its state is the stream's cookie.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console.h"
#include "console_line_input.h"

// Steps back over the last character echoed and blanks its cell, up onto the row above
// when the echo had wrapped there.
static void rub_out(void)
{
    text_info window_now;
    gettextinfo(&window_now);
    int x = wherex(), y = wherey();
    if (x > 1) {
        x--;
    } else if (y > 1) {
        y--;
        x = window_now.winright - window_now.winleft + 1;
    } else {
        return;
    }
    int column = window_now.winleft + x - 1, row = window_now.wintop + y - 1;
    const unsigned char blank[2] = {' ', window_now.attribute};
    puttext(column, row, column, row, blank);
    gotoxy(x, y);
}

// Ctrl-C at the system's line input ends the program as the system ends it, and so does
// the end of input: the death by SIGINT that a shell reports as 130.
enum { INTERRUPTED = 128 + SIGINT };

// One line typed with echo at the console cursor; Backspace edits it, Enter ends it.
static std::string type_line(void)
{
    std::string line;
    for (;;) {
        int key = getch();
        if (key == KEY_CTRL_C || (key == KEY_CTRL_D && line.empty()))
            leave_for_shell(INTERRUPTED);
        if (key == KEY_ENTER) {
            gotoxy(1, wherey() + 1); // next row of the window; never scrolls it
            return line + '\n';
        }
        if (key == KEY_SCAN_PREFIX) {
            // The second code of a cursor or function key, or of a character that code
            // page 437 lacks: that one cannot be stored, and the bell says so.
            if (getch() == KEY_NOT_IN_CP437)
                cprintf("\a");
        } else if (key == KEY_BACKSPACE && !line.empty()) {
            line.pop_back();
            rub_out();
        } else if (key >= ' ' && line.size() < LONGEST_TYPED_LINE) {
            line += static_cast<char>(key);
            cprintf("%c", key);
        }
        // ESC and the other control keys do nothing here.
    }
}

static ssize_t line_read(void *cookie, char *buf, size_t size)
{
    line_input &in = *static_cast<line_input *>(cookie);
    if (in.ahead_length == 0) {
        std::string line;
        try {
            line = type_line();
        } catch (const console_keys_ended &) {
            return 0; // a test's keys ran out: the input ends here
        }
        in.ahead_start = 0;
        in.ahead_length = line.copy(in.ahead, sizeof in.ahead);
    }
    size_t n = in.ahead_length < size ? in.ahead_length : size;
    memcpy(buf, in.ahead + in.ahead_start, n);
    in.ahead_start += n;
    in.ahead_length -= n;
    return static_cast<ssize_t>(n);
}

const cookie_io_functions_t line_input_functions = {line_read, nullptr, nullptr, nullptr};
