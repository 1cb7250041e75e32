// console_sequences.h — the shortest escape sequences for what the renderer must tell the
// terminal: a cursor move from where the cursor is, and a colour change from the colour
// the terminal writes with. Both append to a frame; a move can also be had on the stack, to
// weigh it or to keep it where nothing may allocate.
#pragma once

#include <cstddef>
#include <string>

// Where the terminal's cursor is, 0-based; x < 0 when it is not known (before the first
// frame, or after a character went into the last column, where terminals differ).
struct term_cursor {
    int x = -1, y = -1;
};

// A short sequence as it is built and weighed against others: on the stack, so that no
// move or colour of any frame allocates, and one can be built where nothing may allocate.
// Forty bytes hold any of them, for any int; what would not fit is not written.
struct seq_bytes {
    char text[40];
    size_t length = 0;
};

// The shortest way from `from` to (x, y): absolute, or relative with CR, LF, BS and the CSI
// moves. LF is a plain line feed (the terminal is raw) and never scrolls, since it only
// goes down to a row that exists.
seq_bytes shortest_move(term_cursor from, int x, int y);

// Appends shortest_move(from, x, y).
void append_move(std::string &frame, term_cursor from, int x, int y);

// Appends the SGR that makes the terminal write in DOS attribute `to`, given that it writes
// in `from` (-1: not known): only the parts that change, or everything after a reset,
// whichever is shorter. eight_colours: bright text as bold.
void append_pen(std::string &frame, int from, unsigned char to, bool eight_colours);

// CSI n final, with n left out when it is 1 (the default of every move).
void append_csi(std::string &frame, int n, char final);
