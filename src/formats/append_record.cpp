// append_record.cpp — appending a record to a file so that it lands whole or not at all:
// a log line cut short by a full disk would have the next line glued to it, and a line
// that a crash or a power cut tore off first gets its end, so that the record never
// continues it.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "append_record.h"

// The bytes after a short write cannot go either; trying them tells why (full disk, file
// too large) where the short count alone does not.
static int reason_for_short_write(int fd, const char *rest, size_t length)
{
    errno = 0;
    ssize_t n = write(fd, rest, length);
    return n < 0 && errno != 0 ? errno : EIO;
}

// What a file of size bytes needs before the record: nothing when it is empty or its last
// line has its end, the LF after a CR, else a whole CR LF.
static const char *line_end_owed(int fd, off_t size)
{
    char last = '\n';
    if (size > 0 && pread(fd, &last, 1, size - 1) != 1)
        last = '\n'; // unreadable: as it was before, the record goes on at the end
    return last == '\n' ? "" : last == '\r' ? "\n" : "\r\n";
}

// One write of the whole record, after the end of a torn line: 0, or the errno.
static int write_whole(int fd, const char *bytes, size_t length, const char *before)
{
    std::string record = std::string(before) + std::string(bytes, length);
    ssize_t n;
    do
        n = write(fd, record.data(), record.size());
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return errno;
    if (static_cast<size_t>(n) < record.size())
        return reason_for_short_write(fd, record.data() + n,
                                      record.size() - static_cast<size_t>(n));
    return 0;
}

int append_record(const char *path, const char *bytes, size_t length)
{
    int fd = open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES)
        fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    struct stat before;
    if (fstat(fd, &before) != 0) {
        int error = errno;
        close(fd);
        return error;
    }
    int error = write_whole(fd, bytes, length, line_end_owed(fd, before.st_size));
    if (error == 0 && fsync(fd) != 0 && errno != EINVAL)
        error = errno; // not known to be on the disk: the user must note it
    if (error != 0 && ftruncate(fd, before.st_size) == 0)
        fsync(fd);
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}
