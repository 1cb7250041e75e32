// append_record.cpp — appending a record to a file so that it lands whole or not at all:
// a log line cut short by a full disk would have the next line glued to it.
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "append_record.h"

// The bytes after a short write cannot go either; trying them tells why (full disk, file
// too large) where the short count alone does not.
static int reason_for_short_write(int fd, const char *rest, size_t length)
{
    errno = 0;
    ssize_t n = write(fd, rest, length);
    return n < 0 && errno != 0 ? errno : EIO;
}

int append_record(const char *path, const char *bytes, size_t length)
{
    int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    struct stat before;
    if (fstat(fd, &before) != 0) {
        int error = errno;
        close(fd);
        return error;
    }
    int error = 0;
    ssize_t n;
    do
        n = write(fd, bytes, length);
    while (n < 0 && errno == EINTR);
    if (n < 0)
        error = errno;
    else if (static_cast<size_t>(n) < length)
        error = reason_for_short_write(fd, bytes + n, length - static_cast<size_t>(n));
    else if (fsync(fd) != 0 && errno != EINVAL)
        error = errno; // not known to be on the disk: the user must note it
    if (error != 0 && ftruncate(fd, before.st_size) == 0)
        fsync(fd);
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}
