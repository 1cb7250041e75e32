// console_files.cpp — the program's streams: DOS text files (CR LF on disk, Ctrl-Z ends a
// file), the printer PRN, and the keyboard line input that stands in for stdin.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console_internal.h"
#include "console_test.h"
#include "console_tty.h"

enum { CTRL_Z = 26, BACKSPACE = 8, ENTER = 13, LONGEST_TYPED_LINE = 127 };

// ---- text files ----

struct text_file {
    FILE *disk; // the file itself, binary
    bool ended; // a Ctrl-Z was read: nothing after it belongs to the file
};

static ssize_t text_read(void *cookie, char *buf, size_t size)
{
    auto *file = static_cast<text_file *>(cookie);
    size_t n = 0;
    while (n < size && !file->ended) {
        int c = getc(file->disk);
        if (c == EOF)
            break;
        if (c == CTRL_Z)
            file->ended = true;
        else if (c != '\r')
            buf[n++] = static_cast<char>(c);
    }
    if (n == 0 && ferror(file->disk))
        return -1;
    return static_cast<ssize_t>(n);
}

static ssize_t text_write(void *cookie, const char *buf, size_t size)
{
    auto *file = static_cast<text_file *>(cookie);
    for (size_t i = 0; i < size; i++) {
        if (buf[i] == '\n' && putc('\r', file->disk) == EOF)
            return 0;
        if (putc(buf[i], file->disk) == EOF)
            return 0;
    }
    return static_cast<ssize_t>(size);
}

// A written file is on the disk before fclose reports success: a check log line is the
// user's only record of a check that has left the printer. A file only read has nothing
// to put there, and a sync would cost the start its time.
static bool opened_for_reading_only(FILE *disk)
{
    int flags = fcntl(fileno(disk), F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) == O_RDONLY;
}

static int text_close(void *cookie)
{
    auto *file = static_cast<text_file *>(cookie);
    int failed = fflush(file->disk) != 0;
    if (!failed && !opened_for_reading_only(file->disk) && fsync(fileno(file->disk)) != 0 &&
        errno != EINVAL)
        failed = 1;
    int saved = errno;
    failed |= fclose(file->disk) != 0;
    delete file;
    if (failed && saved != 0)
        errno = saved;
    return failed ? -1 : 0;
}

static const cookie_io_functions_t text_functions = {text_read, text_write, nullptr, text_close};

static const char *binary_mode(const std::string &mode)
{
    if (mode == "r" || mode == "rt")
        return "rb";
    if (mode == "w" || mode == "wt")
        return "wb";
    if (mode == "a" || mode == "at")
        return "ab";
    return nullptr;
}

FILE *dos_fopen(const char *path, const char *mode)
{
    const char *underlying = binary_mode(mode);
    if (underlying == nullptr)
        return fopen(path, mode); // binary and update modes: the bytes as they are
    FILE *disk = fopen(path, underlying);
    if (disk == nullptr)
        return nullptr;
    auto *file = new text_file{disk, false};
    FILE *stream = fopencookie(file, mode[0] == 'r' ? "r" : "w", text_functions);
    if (stream == nullptr) {
        fclose(disk);
        delete file;
    }
    return stream;
}

// ---- the printer ----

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

enum { PRINTER_PATIENCE_MS = 30000 };

static int printer_fd = -1;
static int patience_ms = PRINTER_PATIENCE_MS;
static unsigned long sent = 0; // bytes that reached PRN in this run

int printer_patience(int ms)
{
    int was = patience_ms;
    patience_ms = ms < 0 ? 0 : ms;
    return was;
}

unsigned long printer_bytes_sent(void) { return sent; }

// The program's own writes never block: a printer that stops taking bytes is waited for
// in printer_wait, where the terminal's signals are still heard.
static bool open_printer(void)
{
    if (printer_fd >= 0)
        return true;
    // A printer pipe whose reader has gone is a failed write, not the end of the run.
    signal(SIGPIPE, SIG_IGN);
    printer_fd = open_printer_device("PRN");
    if (printer_fd >= 0 && fcntl(printer_fd, F_SETFL, fcntl(printer_fd, F_GETFL) | O_NONBLOCK) != 0)
        printer_release();
    return printer_fd >= 0;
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
    long long end = now_ms() + patience_ms;
    for (;;) {
        long long left = end - now_ms();
        if (left < 0)
            left = 0;
        struct pollfd fds[2] = {{printer_fd, POLLOUT, 0}, {tty_wake_fd, POLLIN, 0}};
        int ready = poll(fds, tty_wake_fd >= 0 ? 2 : 1, static_cast<int>(left));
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
        ssize_t n = write(printer_fd, buf + done, size - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            sent += static_cast<unsigned long>(n);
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
    if (printer_fd >= 0)
        close(printer_fd);
    printer_fd = -1;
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

// ---- the keyboard line input ----

enum { CTRL_C = 3, CTRL_D = 4 };

// Steps back over the last character echoed and blanks its cell, up onto the row above
// when the echo had wrapped there.
static void rub_out(void)
{
    if (con.curx > 1) {
        con.curx--;
    } else if (con.cury > 1) {
        con.cury--;
        con.curx = con.winright - con.winleft + 1;
    } else {
        return;
    }
    con.cells[con.wintop + con.cury - 2][con.winleft + con.curx - 2] =
        screen_cell{' ', con.attribute};
}

// Ctrl-C at the system's line input ends the program as the system ends it, and so does
// the end of input: the screen cleared to light grey on black with the normal cursor, the
// terminal given back, and the death by SIGINT that a shell reports as 130.
[[noreturn]] static void interrupt_program(void)
{
    window(1, 1, SCREEN_WIDTH, SCREEN_HEIGHT);
    textcolor(7);
    textbackground(0);
    _setcursortype(CURSOR_NORMAL);
    clrscr();
    if (!console_is_headless())
        term_refresh(); // the signal's handler only gives the terminal back
    raise(SIGINT);
    exit(128 + SIGINT); // reached only when SIGINT is ignored: the same status
}

// One line typed with echo at the console cursor; Backspace edits it, Enter ends it.
static std::string type_line(void)
{
    std::string line;
    for (;;) {
        int key = getch();
        if (key == CTRL_C || (key == CTRL_D && line.empty()))
            interrupt_program();
        if (key == ENTER) {
            gotoxy(1, wherey() + 1); // next row of the window; never scrolls it
            return line + '\n';
        }
        if (key == 0) {
            getch(); // the second code of a cursor or function key
        } else if (key == BACKSPACE && !line.empty()) {
            line.pop_back();
            rub_out();
        } else if (key >= ' ' && line.size() < LONGEST_TYPED_LINE) {
            line += static_cast<char>(key);
            cprintf("%c", key);
        }
        // ESC and the other control keys do nothing here.
    }
}

static std::string typed_ahead; // the rest of the line that the stream has not handed over

static ssize_t line_read(void *, char *buf, size_t size)
{
    if (typed_ahead.empty()) {
        try {
            typed_ahead = type_line();
        } catch (const keys_exhausted &) {
            return 0; // a test's keys ran out: the input ends here
        }
    }
    size_t n = typed_ahead.size() < size ? typed_ahead.size() : size;
    memcpy(buf, typed_ahead.data(), n);
    typed_ahead.erase(0, n);
    return static_cast<ssize_t>(n);
}

FILE *line_input_stream(void)
{
    static const cookie_io_functions_t functions = {line_read, nullptr, nullptr, nullptr};
    static FILE *stream = nullptr;
    if (stream != nullptr && stream != stdin)
        stream = nullptr; // closed with the program's other streams
    if (stream != nullptr)
        fclose(stream);
    typed_ahead.clear();
    stream = fopencookie(nullptr, "r", functions);
    return stream;
}
