// headless_console.cpp — the console's device for tests: keys from a script, given by the
// same contract as the terminal's (an extended key as one value), delays that only log,
// sounds and bells that only log, a date that the test may set, nothing shown; and the
// probes that read the screen model.
#include <deque>

#include "console_internal.h"
#include "console_test.h"

static std::deque<unsigned char> script;
static std::vector<std::string> events;
static std::function<void(unsigned)> delay_hook;
static std::function<void(void)> key_hook;
static bool date_set;
static struct date set_date;

static void headless_attach(void) {}

static int headless_read_key(void)
{
    if (key_hook)
        key_hook();
    if (script.empty())
        throw keys_exhausted();
    int key = script.front();
    script.pop_front();
    // 0 and the scan code after it are one extended key; a 0 that ends the script is a key
    // of its own, and the next read finds the keys run out.
    if (key == KEY_SCAN_PREFIX && !script.empty()) {
        key = KEY_EXTENDED + script.front();
        script.pop_front();
    }
    return key;
}

// The keys of the script are typed during the wait; once they run out, the time passes.
static int headless_read_key_within(unsigned ms)
{
    if (script.empty()) {
        events.push_back("key wait " + std::to_string(ms));
        return KEY_NONE;
    }
    return headless_read_key();
}

static void headless_wait(unsigned ms)
{
    events.push_back("delay " + std::to_string(ms));
    if (delay_hook)
        delay_hook(ms);
}

static void headless_sound(unsigned hz) { events.push_back("sound " + std::to_string(hz)); }
static void headless_nosound(void) { events.push_back("nosound"); }
static void headless_bell(void) { events.push_back("bell"); }
static void headless_refresh(void) {}

static void headless_today(struct date *today)
{
    if (date_set)
        *today = set_date;
    else
        system_today(today);
}

static const console_device headless_device = {
    .attach = headless_attach,
    .read_key = headless_read_key,
    .read_key_within = headless_read_key_within,
    .wait = headless_wait,
    .wait_writable = printer_port_wait, // the printer is real in tests too: PRN in their folder
    .sound = headless_sound,
    .nosound = headless_nosound,
    .bell = headless_bell,
    .refresh = headless_refresh,
    .today = headless_today,
};

void console_headless(void)
{
    console_start(&headless_device);
    model_reset(&con.screen);
    date_set = false;
    script.clear();
    events.clear();
    delay_hook = nullptr;
    key_hook = nullptr;
    printer_release();
}

void console_type(const std::string &keys)
{
    for (char k : keys)
        script.push_back(static_cast<unsigned char>(k));
}

screen_cell console_cell(int x, int y) { return con.screen.cells[y - 1][x - 1]; }

int console_cursor_shape(void) { return con.screen.cursor_shape; }

std::string console_row_text(int y, int from, int to)
{
    std::string text;
    for (int x = from; x <= to; x++)
        text += static_cast<char>(con.screen.cells[y - 1][x - 1].ch);
    return text;
}

const std::vector<std::string> &console_events(void) { return events; }

void console_clear_events(void) { events.clear(); }

void console_on_delay(std::function<void(unsigned ms)> hook) { delay_hook = std::move(hook); }

void console_on_key(std::function<void(void)> hook) { key_hook = std::move(hook); }

void console_set_today(struct date today)
{
    date_set = true;
    set_date = today;
}
