// console_device.h — the seam between the console's services and what they run on: the
// real terminal, or the headless screen of the tests. The console calls only these.
#pragma once

struct date;

// The contract of both devices: read_key gives a plain key as its code (0-255) and an
// extended key as one value, KEY_EXTENDED + its scan code; getch alone splits it into the
// program's two codes.
struct console_device {
    void (*attach)(void);                // at the first console call
    int (*read_key)(void);               // blocking: a key code (console_keys.h), or KEY_HANGUP
    int (*read_key_within)(unsigned ms); // the same, or KEY_NONE when ms pass without a key
    void (*wait)(unsigned ms);           // the time of a delay
    // Waits until fd (the printer) can take bytes, or a signal comes, or ms have passed:
    // PORT_WRITABLE, PORT_TIMED_OUT, PORT_INTERRUPTED (printer_port.h), or KEY_HANGUP when
    // the terminal is gone. A resize meanwhile is dealt with here.
    int (*wait_writable)(int fd, int ms);
    void (*sound)(unsigned hz);
    void (*nosound)(void);
    void (*bell)(void);
    void (*refresh)(void); // show the model: the cells that changed since the last refresh
    void (*today)(struct date *today); // the clock's date
};

extern const console_device terminal_device; // console_term_device.cpp

// Today's date by the system's clock: the terminal's, and the headless clock's unless a
// test sets one.
void system_today(struct date *today);

// Starts the console afresh on a device: not attached yet, no half-read key. The real
// terminal is the device unless this chose another before the program's first call; the
// headless console of the tests chooses its own before each test.
void console_start(const console_device *device);
