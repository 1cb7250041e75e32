// sheet_place.cpp — VELDRAN.POS read as one number and replaced through a file beside it.
#include "sheet_place.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

const char place_name[] = "VELDRAN.POS";

int place_read(const char *path, int places)
{
    FILE *in = fopen(path, "rb");
    if (in == nullptr)
        return 1;
    char text[16] = "";
    bool got = fgets(text, sizeof text, in) != nullptr;
    fclose(in);
    char *end = nullptr;
    long place = got ? strtol(text, &end, 10) : 0;
    // strtol stops at the first character that is no figure, and only a line end or the end of the
    // text may stand there: "7\r\n" gives 7, while "7x" and an empty line give 1.
    bool number = got && end != text && (*end == '\0' || *end == '\r' || *end == '\n');
    return number && place >= 1 && place <= places ? static_cast<int>(place) : 1;
}

// The whole text written and on the disk; 0 or the errno.
static int write_whole(int fd, const char *text, size_t length)
{
    ssize_t wrote = write(fd, text, length);
    if (wrote < 0)
        return errno;
    // A short write sets no errno, so it is reported as a full disk.
    if (static_cast<size_t>(wrote) != length)
        return ENOSPC;
    return fsync(fd) != 0 ? errno : 0;
}

int place_write(const char *path, int place)
{
    char temporary[4096];
    char text[16];
    int length = snprintf(text, sizeof text, "%d\r\n", place);
    // The new file lies in the same folder as path, since rename cannot cross file systems.
    if (snprintf(temporary, sizeof temporary, "%s.new", path) >= static_cast<int>(sizeof temporary))
        return ENAMETOOLONG;
    int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    int why = write_whole(fd, text, static_cast<size_t>(length));
    if (close(fd) != 0 && why == 0)
        why = errno;
    // Reached only with the bytes synced and the file closed, so a failure before this leaves the
    // old number in place.
    if (why == 0 && rename(temporary, path) != 0)
        why = errno;
    if (why != 0)
        unlink(temporary);
    return why;
}
