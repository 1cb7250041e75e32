// console_printer.cpp — the printer PRN: a stream whose writes reach PRN whole or fail,
// waiting for a printer that is slow to take them while the terminal's signals are still
// heard, and let go whenever the program waits. Its state is con.printer.
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "console_internal.h"
#include "console_tty.h"

int open_printer_device(const char *path)
{
    struct stat link;
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode))
        flags |= O_CREAT; // a plain file collects the jobs; an unplugged device is not one
    int fd = open(path, flags, 0666);
    // Once open, writes wait for the printer as they should.
    if (fd >= 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        int saved = errno;
        close(fd);
        errno = saved;
        return -1;
    }
    return fd;
}

int printer_patience(int ms)
{
    int was = con.printer.patience_ms;
    con.printer.patience_ms = ms < 0 ? 0 : ms;
    return was;
}

unsigned long printer_bytes_sent(void) { return con.printer.sent; }

// The program's own writes never block: a printer that stops taking bytes is waited for
// in printer_wait, where the terminal's signals are still heard.
static bool open_printer(void)
{
    if (con.printer.fd >= 0)
        return true;
    // A printer pipe whose reader has gone is a failed write, not the end of the run.
    signal(SIGPIPE, SIG_IGN);
    con.printer.fd = open_printer_device("PRN");
    if (con.printer.fd >= 0 &&
        fcntl(con.printer.fd, F_SETFL, fcntl(con.printer.fd, F_GETFL) | O_NONBLOCK) != 0)
        printer_release();
    return con.printer.fd >= 0;
}

static long long now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Waits until PRN can take more, for at most the patience. A hang-up meanwhile ends the
// run as it does at a key wait; a resize or a return from a stop redraws the screen.
// False when the printer took nothing for that long.
static bool printer_wait(void)
{
    long long end = now_ms() + con.printer.patience_ms;
    for (;;) {
        long long left = end - now_ms();
        if (left < 0)
            left = 0;
        struct pollfd fds[2] = {{con.printer.fd, POLLOUT, 0}, {con.tty.wake_fd, POLLIN, 0}};
        int ready = poll(fds, con.tty.wake_fd >= 0 ? 2 : 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR)
            return true; // the write will say what is wrong
        if (ready > 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)))
            return true;
        if (ready > 0 && (fds[1].revents & POLLIN) && tty_handle_events())
            console_hang_up();
        if (ready == 0)
            return false;
    }
}

// Every byte reaches PRN or the write fails; after a failure PRN is opened afresh, so a
// printer that has been fixed takes the next job.
static ssize_t printer_write(void *, const char *buf, size_t size)
{
    if (!open_printer())
        return 0;
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(con.printer.fd, buf + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            con.printer.sent += static_cast<unsigned long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        bool full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (full && printer_wait())
            continue;
        int error = full ? ETIME : n < 0 ? errno : EIO; // ETIME: it takes nothing, not ready
        printer_release();
        errno = error;
        return 0;
    }
    return static_cast<ssize_t>(size);
}

void printer_release(void)
{
    if (con.printer.fd >= 0)
        close(con.printer.fd);
    con.printer.fd = -1;
}

static int printer_close(void *)
{
    printer_release();
    return 0;
}

static FILE *open_printer_stream(void)
{
    static const cookie_io_functions_t functions = {nullptr, printer_write, nullptr, printer_close};
    FILE *stream = fopencookie(nullptr, "w", functions);
    if (stream != nullptr)
        setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}

FILE *stdprn = open_printer_stream();
