// console_render.cpp — drawing the screen model on the terminal.
#include <string>
#include <unistd.h>

#include "console_internal.h"

// Rebuilds the picture from con.cells as one string and sends it in a single write; bytes outside
// printable ASCII become blanks, so none can act as a control code.
void term_refresh(void)
{
    std::string frame = "\x1b[H";
    for (int y = 0; y < SCREEN_HEIGHT - 1; y++) {
        frame += "\x1b[" + std::to_string(y + 1) + ";1H";
        for (int x = 0; x < SCREEN_WIDTH; x++) {
            unsigned char c = con.cells[y][x].ch;
            frame += (c >= 32 && c < 127) ? static_cast<char>(c) : ' ';
        }
    }
    // The window corner and cursor are both 1-based: wintop 5 with cury 1 gives row 5.
    frame += "\x1b[" + std::to_string(con.wintop + con.cury - 1) + ";" +
             std::to_string(con.winleft + con.curx - 1) + "H";
    ssize_t n = write(STDOUT_FILENO, frame.data(), frame.size());
    (void)n;
}
