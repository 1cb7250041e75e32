// console_files.cpp — the program's streams: DOS text files (CR LF on disk, Ctrl-Z ends a
// file), the printer PRN, and the keyboard line input that stands in for stdin.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console_internal.h"
#include "console_test.h"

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

static int printer_fd = -1;

static bool open_printer(void)
{
    if (printer_fd >= 0)
        return true;
    // A printer pipe whose reader has gone is a failed write, not the end of the run.
    signal(SIGPIPE, SIG_IGN);
    printer_fd = open_printer_device("PRN");
    return printer_fd >= 0;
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
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            int saved = n < 0 ? errno : EIO;
            close(printer_fd);
            printer_fd = -1;
            errno = saved;
            return 0;
        }
        done += static_cast<size_t>(n);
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

// One line typed with echo at the console cursor; Backspace edits it, Enter ends it.
static std::string type_line(void)
{
    std::string line;
    for (;;) {
        int key = getch();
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
