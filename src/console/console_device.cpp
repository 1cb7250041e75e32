// console_device.cpp — the keyboard, speaker, clock and date services, over the device that
// the console runs on (con.device: the real terminal, or a test's headless screen), and the
// one step that comes whenever the program waits.
#include <cstdlib>
#include <ctime>

#include "console_internal.h"

void console_start(const console_device *device)
{
    con.device = device;
    con.ready = false;
    con.keys.pending_scan = -1;
    console_ready();
}

void console_ready(void)
{
    if (con.ready)
        return;
    con.ready = true;
    con.device->attach();
    stdin = line_input_stream();
}

void console_waits(void)
{
    // Whatever was printed before the program waits is a finished job: letting go of PRN
    // hands it on, so a pipe into the spooler prints each check as soon as it is sent.
    printer_release();
    con.device->refresh();
}

void console_hang_up(void)
{
    // The terminal is gone: leave as ESC in a field does, files closed, status 0.
    printer_release();
    fcloseall();
    exit(0);
}

// The key the device gave: a hang-up ends the run, an extended key comes as 0 and then its
// scan code.
static int hand_over(int key)
{
    if (key == KEY_HANGUP)
        console_hang_up();
    if (key >= KEY_EXTENDED) {
        con.keys.pending_scan = key - KEY_EXTENDED;
        return 0;
    }
    return key;
}

// The rest of a key already read, with no wait; -1 when there is none.
static int pending_scan(void)
{
    int scan = con.keys.pending_scan;
    con.keys.pending_scan = -1;
    return scan;
}

int getch(void)
{
    console_ready();
    if (con.keys.pending_scan >= 0)
        return pending_scan();
    console_waits();
    return hand_over(con.device->read_key());
}

int getch_within(unsigned ms)
{
    console_ready();
    if (con.keys.pending_scan >= 0)
        return pending_scan();
    console_waits();
    int key = con.device->read_key_within(ms);
    return key == KEY_NONE ? -1 : hand_over(key);
}

void console_bell(void) { con.device->bell(); }

void sound(unsigned hz)
{
    console_ready();
    con.device->sound(hz);
}

void nosound(void) { con.device->nosound(); }

void delay(unsigned ms)
{
    console_ready();
    console_waits();
    con.device->wait(ms);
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
