// console_term.cpp — the terminal itself: the checks made before anything is drawn, raw
// mode, giving the terminal back exactly as it was on every way out, and the terminal as
// the console's device.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console_internal.h"
#include "console_tty.h"

enum { MIN_COLS = 80, MIN_ROWS = 24 };

// xterm sends Alt with a key as ESC and the key, not as an eight-bit character that a field
// would store; its setting is saved first and put back on the way out (switched off before,
// for a terminal that cannot put it back). The way out also ends the line-drawing set, in
// case a frame was cut off inside it.
static const char modes_on[] = "\x1b[?1036s\x1b[?1036h";
static const char modes_again[] = "\x1b[?1036h";
static const char modes_off[] = "\x1b(B\x1b[?1036l\x1b[?1036r";

const char *term_modes(bool on, size_t *length)
{
    *length = (on ? sizeof modes_on : sizeof modes_off) - 1;
    return on ? modes_on : modes_off;
}

void tty_write(const char *bytes, size_t length)
{
    while (length > 0) {
        ssize_t n = write(con.tty.out, bytes, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return; // hung up: there is nobody left to show it to
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

static bool read_size(int *cols, int *rows)
{
    struct winsize ws {};
    if (ioctl(con.tty.out, TIOCGWINSZ, &ws) == -1 || ws.ws_col == 0 || ws.ws_row == 0)
        return false;
    *cols = ws.ws_col;
    *rows = ws.ws_row;
    return true;
}

// A terminal larger than the screen shows it in its top-left corner; a smaller one (after
// a resize) shows what fits.
bool tty_measure(void)
{
    int cols, rows;
    if (!read_size(&cols, &rows))
        return false;
    con.tty.cols = cols < SCREEN_WIDTH ? cols : SCREEN_WIDTH;
    con.tty.rows = rows < SCREEN_HEIGHT ? rows : SCREEN_HEIGHT;
    con.tty.wider = cols > SCREEN_WIDTH;
    con.tty.taller = rows > SCREEN_HEIGHT;
    return true;
}

void tty_enter_raw(void)
{
    if (!con.tty.in_use)
        return;
    int saved = errno;
    if (con.tty.is_raw) // after a stop we did not see: the setting we saved is the user's still
        tty_write(modes_again, sizeof modes_again - 1);
    else
        tty_write(modes_on, sizeof modes_on - 1);
    tcsetattr(con.tty.in, TCSADRAIN, &con.tty.raw_mode);
    con.tty.is_raw = 1;
    errno = saved;
}

// Leaves the cursor where the program's cursor is, in the user's shape and colours, so
// that what the program drew stays and the shell's prompt comes after it.
void tty_give_back(void)
{
    if (!con.tty.is_raw)
        return;
    int saved = errno;
    size_t length;
    const char *restore = render_restore_sequence(&length);
    tty_write(restore, length);
    tty_write(modes_off, sizeof modes_off - 1);
    // TCSAFLUSH: keys typed for us do not go to the shell.
    tcsetattr(con.tty.in, TCSAFLUSH, &con.tty.original);
    con.tty.is_raw = 0;
    errno = saved;
}

static void at_exit(void)
{
    if (!con.tty.in_use)
        return;
    term_refresh();
    con.tty.in_use = 0; // a late SIGCONT must not take the terminal again
    tty_give_back();
}

[[noreturn]] static void unusable(const char *why)
{
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, why);
    exit(2);
}

// Colours from terminfo: a terminal of 8 colours shows the bright text colours as bold,
// and one that erases in the background colour lets the renderer clear instead of write.
static void learn_colours(void)
{
    const char *term = getenv("TERM");
    con.tty.linux_console = term != nullptr && strcmp(term, "linux") == 0;
    struct terminal_traits traits = tty_terminal_traits();
    con.tty.eight_colours = con.tty.linux_console || (traits.colours > 0 && traits.colours < 16);
    con.tty.erase_in_colour = traits.erases_in_colour;
}

static void check_size(void)
{
    int cols, rows;
    if (!read_size(&cols, &rows))
        unusable("cannot tell the size of the terminal");
    if (cols < MIN_COLS || rows < MIN_ROWS) {
        char why[120];
        snprintf(why, sizeof why, "the terminal is %dx%d; it must be at least %dx%d", cols, rows,
                 MIN_COLS, MIN_ROWS);
        unusable(why);
    }
    tty_measure();
}

void term_attach(void)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
        unusable("the standard input and the standard output must be a terminal");
    con.tty.in = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 10);
    con.tty.out = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 10);
    if (con.tty.in < 0 || con.tty.out < 0 || tcgetattr(con.tty.in, &con.tty.original) == -1)
        unusable("cannot use the terminal");
    check_size();
    learn_colours();
    const char *codeset = cp437_locale_codeset();
    cp437_use_charset(codeset);
    key_decoder_use_charset(&con.keys.decoder, codeset); // the keys come in the screen's set
    con.tty.raw_mode = con.tty.original;
    // No echo, no lines, no signals from keys, bytes out as they are.
    cfmakeraw(&con.tty.raw_mode);
    con.tty.raw_mode.c_cc[VMIN] = 1;
    con.tty.raw_mode.c_cc[VTIME] = 0;
    con.tty.in_use = 1;
    atexit(at_exit);
    tty_install_signals();
    tty_enter_raw();
    render_invalidate();
}

void term_bell(void)
{
    if (con.tty.out >= 0)
        tty_write("\a", 1);
}

static long long nanoseconds(struct timespec t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct timespec tty_wait_deadline(struct timespec now, struct timespec last, unsigned ms)
{
    long long wait = static_cast<long long>(ms) * 1000000LL;
    long long start = nanoseconds(now);
    if (last.tv_sec != 0 && start - nanoseconds(last) < wait)
        start = nanoseconds(last);
    long long end = start + wait;
    return timespec{static_cast<time_t>(end / 1000000000LL), static_cast<long>(end % 1000000000LL)};
}

// A wait sleeps to a deadline on the monotonic clock, so that it lasts exactly as long as
// it should however often a signal wakes it, and a chain of waits (an animation) does not
// drift: see tty_wait_deadline.
void term_sleep(unsigned ms)
{
    if (con.tty.hangup)
        return; // nobody is watching: get to the next key read, which ends the run
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    struct timespec deadline = tty_wait_deadline(now, con.tty.waited_until, ms);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
        if (tty_handle_events())
            return; // the terminal is gone: the next key read ends the run
    con.tty.waited_until = deadline;
}

// The speaker's tone is the terminal's bell, and the end of a tone nothing to send.
static void term_sound(unsigned) { term_bell(); }
static void term_nosound(void) {}

const console_device terminal_device = {
    .attach = term_attach,
    .read_key = term_read_key,
    .read_key_within = term_read_key_within,
    .wait = term_sleep,
    .sound = term_sound,
    .nosound = term_nosound,
    .bell = term_bell,
    .refresh = term_refresh,
};
