// console_files.cpp — DOS text files: CR LF line ends on disk, and a Ctrl-Z ends a file.
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "console.h"

enum { CTRL_Z = 26 };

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
