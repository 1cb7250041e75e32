// console_internal.h — what the console's own files share besides the record con: the
// steps of the public calls that the device's files and the printer take too.
#pragma once

#include "console.h"
#include "console_state.h"

// Called at the top of the public calls: the first call attaches the device and makes
// stdin the console's line input.
void console_ready(void);

// The program now waits, for a key or for time to pass: the screen is brought up to date,
// and whatever was printed is a finished job, so PRN is let go.
void console_waits(void);

// The end of the run when the terminal has hung up: files closed, status 0.
[[noreturn]] void console_hang_up(void);

// Lets go of PRN, so that the next write opens it afresh in the current folder.
void printer_release(void);
