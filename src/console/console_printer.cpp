// console_printer.cpp — the printer PRN of the console: a printer port (printer_port.h)
// whose wait for a slow printer is the device's, so that the terminal's signals are still
// heard meanwhile and a hang-up ends the run; let go whenever the program waits. Its state
// is con.printer.
#include "console_internal.h"
#include "printer_port.h"

int printer_patience(int ms)
{
    int was = con.printer.patience_ms;
    con.printer.patience_ms = ms < 0 ? 0 : ms;
    return was;
}

unsigned long printer_bytes_sent(void) { return con.printer.sent; }

void printer_release(void) { printer_port_release(&con.printer); }

// A resize or a return from a stop meanwhile redraws the screen (the device sees to it);
// a hang-up ends the run as it does at a key wait.
static int wait_on_device(int fd, int ms)
{
    int outcome = con.device->wait_writable(fd, ms);
    if (outcome == KEY_HANGUP)
        console_hang_up();
    return outcome;
}

static FILE *open_printer_stream(void)
{
    con.printer.wait_writable = wait_on_device;
    return printer_port_stream(&con.printer);
}

FILE *stdprn = open_printer_stream();
