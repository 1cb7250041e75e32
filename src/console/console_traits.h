// console_traits.h — how the terminal shows colours, from the environment and TERM's
// terminfo entry (console_colours.cpp).
#pragma once

struct terminal_traits {
    int colours;           // from COLORTERM and TERM's terminfo entry; -1 when unknown
    bool erases_in_colour; // TERM's entry says erasing fills with the background colour
};
struct terminal_traits tty_terminal_traits(void);
