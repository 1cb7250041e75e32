// console_term.cpp — the terminal itself: raw mode, the size check, and putting the
// terminal back as it was on every way out.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "console_internal.h"

// Puts the terminal in raw mode and undoes that at exit: term_attach keeps the settings it found
// here and sets raw, and restore_terminal acts only while raw is set.
static struct termios saved;
static bool raw = false;

static void restore_terminal(void)
{
    if (!raw)
        return;
    raw = false;
    // TCSAFLUSH discards typed bytes not yet read, so they do not reach the shell.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
}

void term_attach(void)
{
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        fprintf(stderr, "veldran: the standard input and output must be a terminal\n");
        exit(2);
    }
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == -1 || ws.ws_col < 80 || ws.ws_row < 24) {
        fprintf(stderr, "veldran: the terminal must be at least 80 columns by 24 rows\n");
        exit(2);
    }
    tcgetattr(STDIN_FILENO, &saved);
    struct termios t = saved;
    t.c_iflag &= ~(tcflag_t)(BRKINT | ICRNL | INPCK | ISTRIP | IXON);
    t.c_oflag &= ~(tcflag_t)OPOST;
    t.c_cflag |= CS8;
    // Without ISIG, Ctrl-C arrives as byte 3 instead of raising SIGINT.
    t.c_lflag &= ~(tcflag_t)(ECHO | ICANON | IEXTEN | ISIG);
    // With VTIME 0, a read blocks until one byte is there.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &t);
    raw = true;
    atexit(restore_terminal);
}

void term_bell(void)
{
    ssize_t n = write(STDOUT_FILENO, "\a", 1);
    (void)n;
}

void term_sleep(unsigned ms)
{
    struct timespec ts {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the time left back into ts, so a signal neither shortens the wait nor
    // restarts it.
    while (nanosleep(&ts, &ts) == -1 && errno == EINTR) {
    }
}
