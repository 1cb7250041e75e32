// console_calls.cpp — the public calls of console.h, a thin layer: the first call attaches
// the device and makes stdin the console's line input; then each call hands its work to
// the screen model or to the device. The one step that comes whenever the program waits,
// the split of an extended key into its two codes, and the way back to the shell live here.
#include <csignal>
#include <cstdarg>
#include <cstdlib>
#include <string>

#include "console_internal.h"
#include "console_line_input.h"

// Everything the console keeps, in one record; the model is in its start state before the
// program's first call (model_started), the rest starts from its members' own values.
constinit console_state con{};

[[maybe_unused]] static const bool model_started = (model_reset(&con.screen), true);

// The line input that stands in for stdin, fresh: the stream of an earlier start is closed
// unless the program has closed it already with its other streams.
static FILE *fresh_line_input(void)
{
    if (con.line_stream != nullptr && con.line_stream == stdin)
        fclose(con.line_stream);
    con.line = line_input{};
    con.line_stream = fopencookie(&con.line, "r", line_input_functions);
    return con.line_stream;
}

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
    stdin = fresh_line_input();
}

void console_waits(void)
{
    // Whatever was printed before the program waits is a finished job: letting go of PRN
    // hands it on, so a pipe into the spooler prints each check as soon as it is sent.
    printer_release();
    con.device->refresh();
}

void window(int left, int top, int right, int bottom)
{
    console_ready();
    model_window(&con.screen, left, top, right, bottom);
}

void whole_window(void) { window(1, 1, SCREEN_WIDTH, SCREEN_HEIGHT); }

void gotoxy(int x, int y)
{
    console_ready();
    model_gotoxy(&con.screen, x, y);
}

int wherex(void) { return con.screen.curx; }
int wherey(void) { return con.screen.cury; }

void clrscr(void)
{
    console_ready();
    model_clrscr(&con.screen);
}

void textcolor(int color) { model_textcolor(&con.screen, color); }
void textbackground(int color) { model_textbackground(&con.screen, color); }
void textattr(int attribute) { con.screen.attribute = static_cast<unsigned char>(attribute); }
void gettextinfo(struct text_info *info) { model_textinfo(&con.screen, info); }

// Most texts fit the buffer on the stack; a longer one is formatted again at its length.
int cprintf(const char *format, ...)
{
    console_ready();
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    char small[256];
    int length = vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string large;
    const char *text = small;
    if (length >= static_cast<int>(sizeof small)) {
        large.resize(static_cast<size_t>(length) + 1);
        vsnprintf(large.data(), large.size(), format, again);
        text = large.data();
    }
    va_end(again);
    if (length < 0)
        return length;
    for (int bells = model_write(&con.screen, text, static_cast<size_t>(length)); bells > 0;
         bells--)
        con.device->bell();
    return length;
}

void _setcursortype(int shape)
{
    console_ready();
    model_cursor_shape(&con.screen, shape);
}

int gettext(int left, int top, int right, int bottom, void *buffer)
{
    console_ready();
    return model_gettext(&con.screen, left, top, right, bottom, buffer);
}

int puttext(int left, int top, int right, int bottom, const void *buffer)
{
    console_ready();
    return model_puttext(&con.screen, left, top, right, bottom, buffer);
}

// Both devices give an extended key as one value (console_keys.h); the program reads it
// as two codes, 0 and then the scan code, which comes at once. A hang-up ends the run.
static int hand_over(int key)
{
    if (key == KEY_HANGUP)
        console_hang_up();
    if (key >= KEY_EXTENDED) {
        con.keys.pending_scan = key - KEY_EXTENDED;
        return KEY_SCAN_PREFIX;
    }
    return key;
}

// The rest of a key already read, with no wait.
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
    console_ready();
    con.device->today(today);
}

void screen_for_shell(void)
{
    whole_window();
    textcolor(LIGHT_GREY);
    textbackground(BLACK);
    _setcursortype(CURSOR_NORMAL);
    clrscr();
}

// Kept for the signals' handlers, which the device installs when it attaches.
void at_fatal_signal(void (*last_words)(void)) { con.tty.last_words = last_words; }

void leave_for_shell(int status)
{
    screen_for_shell();
    con.device->refresh(); // a signal's handler only gives the terminal back
    if (status > 128)
        raise(status - 128);
    exit(status); // reached also when the signal is ignored: the same status
}
