// console_device.cpp — the keyboard, speaker, clock and date services, the choice between
// the real terminal and the headless console, and the seams that tests drive.
#include <cstdlib>
#include <ctime>
#include <deque>

#include "console_internal.h"
#include "console_test.h"

static bool ready = false;
static bool headless = false;
static std::deque<unsigned char> script;
static std::vector<std::string> events;
static std::function<void(unsigned)> delay_hook;
static std::function<void(void)> key_hook;
static int pending_scan = -1; // second code of an extended key, not yet read

void console_ready(void)
{
    if (ready)
        return;
    ready = true;
    if (!headless)
        term_attach();
    stdin = line_input_stream();
}

bool console_is_headless(void) { return headless; }

static void log_event(const std::string &event)
{
    if (headless)
        events.push_back(event);
}

static int next_key(void)
{
    if (!headless)
        return term_read_key();
    if (key_hook)
        key_hook();
    if (script.empty())
        throw keys_exhausted();
    int key = script.front();
    script.pop_front();
    return key;
}

void console_hang_up(void)
{
    // The terminal is gone: leave as ESC in a field does, files closed, status 0.
    printer_release();
    fcloseall();
    exit(0);
}

int getch(void)
{
    console_ready();
    // Whatever was printed before the program waits is a finished job: letting go of PRN
    // hands it on, so a pipe into the spooler prints each check as soon as it is sent.
    printer_release();
    if (pending_scan >= 0) {
        int scan = pending_scan;
        pending_scan = -1;
        return scan;
    }
    int key = next_key();
    if (key == KEY_HANGUP)
        console_hang_up();
    if (key >= KEY_EXTENDED) {
        pending_scan = key - KEY_EXTENDED;
        return 0;
    }
    return key;
}

void console_bell(void)
{
    log_event("bell");
    if (!headless)
        term_bell();
}

void sound(unsigned hz)
{
    console_ready();
    log_event("sound " + std::to_string(hz));
    if (!headless)
        term_bell();
}

void nosound(void) { log_event("nosound"); }

void delay(unsigned ms)
{
    console_ready();
    if (headless) {
        log_event("delay " + std::to_string(ms));
        if (delay_hook)
            delay_hook(ms);
        return;
    }
    term_refresh();
    term_sleep(ms);
}

void getdate(struct date *today)
{
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    today->da_year = static_cast<int16_t>(local.tm_year + 1900);
    today->da_day = static_cast<int8_t>(local.tm_mday);
    today->da_mon = static_cast<int8_t>(local.tm_mon + 1);
}

// ---- seams for tests ----

void console_headless(void)
{
    headless = true;
    ready = false;
    console_ready();
    model_reset();
    script.clear();
    events.clear();
    delay_hook = nullptr;
    key_hook = nullptr;
    pending_scan = -1;
    printer_release();
}

void console_type(const std::string &keys)
{
    for (char k : keys)
        script.push_back(static_cast<unsigned char>(k));
}

screen_cell console_cell(int x, int y) { return con.cells[y - 1][x - 1]; }

int console_cursor_shape(void) { return con.cursor_shape; }

std::string console_row_text(int y, int from, int to)
{
    std::string text;
    for (int x = from; x <= to; x++)
        text += static_cast<char>(con.cells[y - 1][x - 1].ch);
    return text;
}

const std::vector<std::string> &console_events(void) { return events; }

void console_clear_events(void) { events.clear(); }

void console_on_delay(std::function<void(unsigned ms)> hook) { delay_hook = std::move(hook); }

void console_on_key(std::function<void(void)> hook) { key_hook = std::move(hook); }
