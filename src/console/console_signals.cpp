// console_signals.cpp — the signals that concern the terminal. Handlers only restore the
// terminal (write and tcsetattr) or set a flag and wake the key reader through a pipe; the
// real work happens in tty_handle_events, outside any handler.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

#include "console_internal.h"
#include "console_tty.h"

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

// TERM, INT, QUIT, ABRT: the terminal back, then die of the signal as if we had no handler.
static void on_fatal(int sig)
{
    tty_give_back();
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

void tty_install_signals(void)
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

bool tty_handle_events(void)
{
    char drain[64];
    while (con.tty.wake_fd >= 0 && read(con.tty.wake_fd, drain, sizeof drain) > 0) {
    }
    if (con.tty.redraw) {
        con.tty.redraw = 0;
        tty_measure();
        render_invalidate();
        term_refresh();
    }
    return con.tty.hangup != 0;
}
