// console_term.cpp — the terminal itself, in one room with its signals: the checks made
// before anything is drawn, raw mode, giving the terminal back exactly as it was on every
// way out, the handlers that only set a flag or restore the terminal, the events they leave
// for later, and the renderer's frames written out.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <string>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console_state.h"
#include "console_traits.h"
#include "console_tty.h"

enum { MIN_COLS = 80, MIN_ROWS = 24 };

// xterm sends Alt with a key as ESC and the key, not as an eight-bit character that a field
// would store; its setting is saved first and put back on the way out (switched off before,
// for a terminal that cannot put it back). The way out also ends the line-drawing set, in
// case a frame was cut off inside it.
const char term_modes_on[] = "\x1b[?1036s\x1b[?1036h";
static const char modes_again[] = "\x1b[?1036h";
const char term_modes_off[] = "\x1b(B\x1b[?1036l\x1b[?1036r";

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
static bool tty_measure(void)
{
    int cols, rows;
    if (!read_size(&cols, &rows))
        return false;
    con.tty.view.cols = cols < SCREEN_WIDTH ? cols : SCREEN_WIDTH;
    con.tty.view.rows = rows < SCREEN_HEIGHT ? rows : SCREEN_HEIGHT;
    con.tty.view.wider = cols > SCREEN_WIDTH;
    con.tty.view.taller = rows > SCREEN_HEIGHT;
    return true;
}

static void tty_enter_raw(void)
{
    if (!con.tty.in_use)
        return;
    int saved = errno;
    // The mode first: a drain with our own bytes still on their way would wait for the
    // terminal to take them.
    tcsetattr(con.tty.in, TCSADRAIN, &con.tty.raw_mode);
    if (con.tty.is_raw) // after a stop we did not see: the setting we saved is the user's still
        tty_write(modes_again, sizeof modes_again - 1);
    else
        tty_write(term_modes_on, sizeof term_modes_on - 1);
    con.tty.is_raw = 1;
    errno = saved;
}

// Leaves the cursor where the program's cursor is, in the user's shape and colours, so
// that what the program drew stays and the shell's prompt comes after it.
static void tty_give_back(void)
{
    if (!con.tty.is_raw)
        return;
    int saved = errno;
    size_t length;
    const char *restore = render_restore_sequence(&con.render, &length);
    // One write, in a buffer of our own: this runs in the signal handlers too.
    char out[256];
    if (length + sizeof term_modes_off - 1 <= sizeof out) {
        memcpy(out, restore, length);
        memcpy(out + length, term_modes_off, sizeof term_modes_off - 1);
        tty_write(out, length + sizeof term_modes_off - 1);
    } else {
        tty_write(restore, length);
        tty_write(term_modes_off, sizeof term_modes_off - 1);
    }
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
    terminal_view &view = con.tty.view;
    view.linux_console = term != nullptr && strcmp(term, "linux") == 0;
    struct terminal_traits traits = tty_terminal_traits();
    view.eight_colours = view.linux_console || (traits.colours > 0 && traits.colours < 16);
    view.erase_in_colour = traits.erases_in_colour;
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

static void install_signals(void);

// Keys typed before the first screen came in the user's line mode, which turned their Enter
// (CR) into LF: the bytes already waiting once raw mode is taken are read with LF as Enter.
// The editing keys among them the system has already applied.
static void count_typed_ahead(void)
{
    int waiting = 0;
    if ((con.tty.original.c_iflag & ICRNL) && ioctl(con.tty.in, FIONREAD, &waiting) == 0 &&
        waiting > 0)
        con.keys.typed_ahead = static_cast<size_t>(waiting);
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
    const char *codeset = cp437_locale_codeset(&con.glyphs);
    cp437_use_charset(&con.glyphs, codeset);
    key_decoder_use_charset(&con.keys.decoder, codeset); // the keys come in the screen's set
    con.tty.raw_mode = con.tty.original;
    // No echo, no lines, no signals from keys, bytes out as they are.
    cfmakeraw(&con.tty.raw_mode);
    con.tty.raw_mode.c_cc[VMIN] = 1;
    con.tty.raw_mode.c_cc[VTIME] = 0;
    con.tty.in_use = 1;
    atexit(at_exit);
    install_signals();
    tty_enter_raw();
    count_typed_ahead();
    render_invalidate(&con.render, con.tty.view);
}

static void wake(void)
{
    int saved = errno;
    ssize_t n = write(con.tty.wake_write_fd, "!", 1); // full pipe: a wake-up is already waiting
    (void)n;
    errno = saved;
}

static void install(int sig, void (*handler)(int), int flags)
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART keeps the program's own file and printer writes from failing with EINTR;
    // poll and nanosleep in the key reader and the sleeper still wake up.
    action.sa_flags = SA_RESTART | flags;
    sigaction(sig, &action, nullptr);
}

// TERM, INT, QUIT, ABRT: the terminal back and the program's last words, then die of the
// signal as if we had no handler.
static void on_fatal(int sig)
{
    tty_give_back();
    void (*last_words)(void) = con.tty.last_words;
    if (last_words != nullptr)
        last_words();
    raise(sig); // the action is the default again (SA_RESETHAND): the signal ends the program
}

static void on_hangup(int)
{
    con.tty.hangup = 1;
    wake();
}

static void on_resize(int)
{
    con.tty.redraw = 1;
    wake();
}

// The terminal ours again, and everything drawn again: the shell may have drawn over it.
static void take_back(void)
{
    tty_enter_raw();
    con.tty.redraw = 1;
    wake();
}

// The system discards the stop of a process group that no shell controls (a program
// started straight from one without job control): then we are still running when the
// stop comes back, and take the terminal back at once.
static void on_stop(int)
{
    int saved = errno;
    tty_give_back();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stop, nullptr); // we stop here, until SIGCONT
    install(SIGTSTP, on_stop, 0);
    take_back();
    errno = saved;
}

// Also after a stop we did not see (SIGSTOP): the shell may have reset the terminal.
static void on_continue(int) { take_back(); }

static void install_signals(void)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        con.tty.wake_fd = fds[0];
        con.tty.wake_write_fd = fds[1];
    }
    for (int sig : {SIGTERM, SIGINT, SIGQUIT, SIGABRT})
        install(sig, on_fatal, SA_RESETHAND);
    install(SIGHUP, on_hangup, 0);
    install(SIGWINCH, on_resize, 0);
    install(SIGTSTP, on_stop, 0);
    install(SIGCONT, on_continue, 0);
}

void tty_drain_wake(void)
{
    char drain[64];
    while (read(con.tty.wake_fd, drain, sizeof drain) > 0) {
    }
}

bool tty_handle_events(void)
{
    if (con.tty.redraw) {
        con.tty.redraw = 0;
        tty_measure();
        render_invalidate(&con.render, con.tty.view);
        term_refresh();
    }
    return con.tty.hangup != 0;
}

void term_refresh(void)
{
    if (con.tty.out < 0)
        return;
    const std::string &frame = render_frame(con.screen, con.tty.view, con.glyphs, &con.render);
    if (!frame.empty())
        tty_write(frame.data(), frame.size());
}
