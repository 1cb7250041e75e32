// console_test.h — the headless console that the tests run the programs on: a device that
// never touches the terminal, with scripted keys, a clock that does not sleep, and a log of
// the device events (headless_console.cpp).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "console.h"
#include "console_device.h"

// Thrown by getch when the scripted keys have run out: the test has seen what it drove.
struct keys_exhausted : console_keys_ended {
    const char *what() const noexcept override { return "scripted keys ran out"; }
};

// Headless console in its start state: model reset, no keys, log empty, no hooks.
// stdin becomes the console's line input, fed by the same keys.
void console_headless(void);

// Appends DOS key codes to the script: "\0;" is F1 (0, then 59).
void console_type(const std::string &keys);

screen_cell console_cell(int x, int y); // absolute, 1-based
int console_cursor_shape(void);
std::string console_row_text(int y, int from = 1, int to = SCREEN_WIDTH); // characters only

// Device events in order: "sound 523", "nosound", "delay 10", "bell".
const std::vector<std::string> &console_events(void);
void console_clear_events(void);

// Called at every delay, after it is logged, so a test can look at each animation step.
void console_on_delay(std::function<void(unsigned ms)> hook);

// What getdate gives from now on (until the next console_headless): the clock's date.
void console_set_today(struct date today);

// Called before each scripted key is read, so a test can change the world between keys
// (mend a printer while its prompt waits), or record the screen where the terminal would be
// refreshed.
void console_on_key(std::function<void(void)> hook);
