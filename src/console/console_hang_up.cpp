// console_hang_up.cpp — the end of the run when the terminal has hung up: as ESC in a field
// ends it, files closed (PRN with them, which lets it go), status 0.
#include <cstdio>
#include <cstdlib>

#include "console_internal.h"

void console_hang_up(void)
{
    fcloseall();
    exit(0);
}
