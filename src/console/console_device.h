// console_device.h — the seam between the console's services and what they run on: the
// real terminal, or the headless screen of the tests. The console calls only these.
#pragma once

#include <exception>

struct console_device {
    void (*attach)(void);                // at the first console call
    int (*read_key)(void);               // blocking: a key code (console_keys.h), or KEY_HANGUP
    int (*read_key_within)(unsigned ms); // the same, or KEY_NONE when ms pass without a key
    void (*wait)(unsigned ms);           // the time of a delay
    void (*sound)(unsigned hz);
    void (*nosound)(void);
    void (*bell)(void);
    void (*refresh)(void); // show the model: the cells that changed since the last refresh
};

extern const console_device terminal_device; // console_term.cpp

// Starts the console afresh on a device: not attached yet, no half-read key. The real
// terminal is the device unless this chose another before the program's first call; the
// headless console of the tests chooses its own before each test.
void console_start(const console_device *device);

// Thrown by a device's read_key when its keys have run out for good (a test's script): it
// unwinds the program to whoever drove it, and ends the line input there.
struct console_keys_ended : std::exception {
    const char *what() const noexcept override { return "the keys ran out"; }
};
