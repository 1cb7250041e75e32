// printer_port.cpp — a printer as a stream whose writes reach it whole or fail: its own
// writes never block, and a printer that stops taking bytes is waited for, with a limit,
// through the port's wait.
#include "printer_port.h"
#include "now_ms.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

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

void printer_port_release(struct printer_port *port)
{
    if (port->fd >= 0)
        close(port->fd);
    port->fd = -1;
}

// The port's own writes never block: a printer that stops taking bytes is waited for in
// wait_for_printer, where the console still hears the terminal's signals.
static bool open_port(struct printer_port *port)
{
    if (port->fd >= 0)
        return true;
    // A printer pipe whose reader has gone is a failed write, not the end of the run.
    signal(SIGPIPE, SIG_IGN);
    port->fd = open_printer_device(port->path);
    if (port->fd >= 0 && fcntl(port->fd, F_SETFL, fcntl(port->fd, F_GETFL) | O_NONBLOCK) != 0)
        printer_port_release(port);
    return port->fd >= 0;
}

int printer_port_wait(int fd, int ms)
{
    struct pollfd out = {fd, POLLOUT, 0};
    int ready = poll(&out, 1, ms);
    if (ready < 0)
        return errno == EINTR ? PORT_INTERRUPTED : PORT_WRITABLE; // the write says what is wrong
    return ready == 0 ? PORT_TIMED_OUT : PORT_WRITABLE;
}

// Waits until the printer can take more, for at most the patience counted from now; a
// wait that a signal cut short goes on for the rest of it. False when the printer took
// nothing for that long.
static bool wait_for_printer(struct printer_port *port)
{
    int (*wait)(int, int) =
        port->wait_writable != nullptr ? port->wait_writable : printer_port_wait;
    long long end = now_ms() + port->patience_ms;
    for (;;) {
        long long left = end - now_ms();
        int outcome = wait(port->fd, static_cast<int>(left < 0 ? 0 : left));
        if (outcome != PORT_INTERRUPTED)
            return outcome == PORT_WRITABLE;
    }
}

bool printer_port_last_words(const char *path, const char *bytes, size_t length, int ms)
{
    struct stat link;
    int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    if (lstat(path, &link) != 0 || !S_ISLNK(link.st_mode))
        flags |= O_CREAT;
    int fd = open(path, flags, 0666);
    if (fd < 0)
        return false;
    long long end = now_ms() + ms;
    size_t done = 0;
    while (done < length) {
        ssize_t n = write(fd, bytes + done, length - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        long long left = end - now_ms();
        bool full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if ((n < 0 && errno == EINTR) ||
            (full && left > 0 && printer_port_wait(fd, static_cast<int>(left)) != PORT_TIMED_OUT))
            continue;
        break;
    }
    close(fd);
    return done == length;
}

static ssize_t port_write(void *cookie, const char *buf, size_t size)
{
    auto *port = static_cast<struct printer_port *>(cookie);
    if (!open_port(port))
        return 0;
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(port->fd, buf + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            port->sent += static_cast<unsigned long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        bool full = n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
        if (full && wait_for_printer(port))
            continue;
        int error = full ? ETIME : n < 0 ? errno : EIO; // ETIME: it takes nothing, not ready
        printer_port_release(port);
        errno = error;
        return 0;
    }
    return static_cast<ssize_t>(size);
}

static int port_close(void *cookie)
{
    printer_port_release(static_cast<struct printer_port *>(cookie));
    return 0;
}

FILE *printer_port_stream(struct printer_port *port)
{
    static const cookie_io_functions_t functions = {nullptr, port_write, nullptr, port_close};
    FILE *stream = fopencookie(port, "w", functions);
    if (stream != nullptr)
        setvbuf(stream, nullptr, _IONBF, 0);
    return stream;
}
