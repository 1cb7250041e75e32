// printer_port.h — a printer file, device or pipe as a stream whose writes reach it whole or
// fail: opened at the first write, waited for when it is slow to take bytes, let go on
// request. The check writer's PRN is one (the console's stdprn); the calibration program
// opens its own.
#pragma once

#include <cstdio>

enum { PRINTER_PATIENCE_MS = 30000 };

// What a wait for the printer ends with: PORT_INTERRUPTED when a signal cut it short (the
// port waits again for the rest of its patience).
enum { PORT_WRITABLE, PORT_TIMED_OUT, PORT_INTERRUPTED };

struct printer_port {
    const char *path = "PRN";
    int fd = -1; // while a job is being sent
    int patience_ms = PRINTER_PATIENCE_MS;
    unsigned long sent = 0; // bytes that reached the printer
    // Waits until fd can take bytes, or a signal comes, or ms have passed. Null: a plain
    // poll of fd. The console's wait (its device's) also hears the terminal's signals.
    int (*wait_writable)(int fd, int ms) = nullptr;
};

// The port as an unbuffered stream. A write that the printer did not take whole fails with
// errno set (ETIME: it took nothing for the patience), and the next write opens the printer
// again, so one that has been fixed takes the next job. Closing the stream lets go.
FILE *printer_port_stream(struct printer_port *port);

// The plain wait: until fd can take bytes, a signal comes or ms have passed.
int printer_port_wait(int fd, int ms);

// Lets go of the printer, so that the next write opens it afresh.
void printer_port_release(struct printer_port *port);

// Sends bytes to the printer at path on the way out of a run, from a signal's handler too
// (async-signal-safe calls only, no stream): the printer opened afresh, and waited for at
// most ms when it is slow to take them. True when they all went.
bool printer_port_last_words(const char *path, const char *bytes, size_t length, int ms);

// Opens a printer file, device or pipe for appending; -1 with errno when it is not ready.
// A pipe with no reader fails at once rather than hang the program, and a link (to a
// device) is followed but never made into a new file.
int open_printer_device(const char *path);
