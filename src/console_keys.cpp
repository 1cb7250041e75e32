// console_keys.cpp — reading keys from the terminal as DOS key codes.
#include <unistd.h>

#include "console_internal.h"

int term_read_key(void)
{
    term_refresh();
    unsigned char c;
    if (read(STDIN_FILENO, &c, 1) != 1)
        return KEY_HANGUP;
    if (c == 127)
        return 8;
    if (c == '\n')
        return 13;
    return c;
}
