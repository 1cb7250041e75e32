// pdf_take.cpp — taking the jobs out of a printer file and putting them away once they are
// converted.
#include "pdf_take.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

static void complain(const std::string &what)
{
    fprintf(stderr, "veldran-pdf: %s\n", what.c_str());
}

static const char *kind_of(mode_t mode)
{
    if (S_ISLNK(mode))
        return "a link";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    return "not a plain file";
}

// A writer that had the file open when it was renamed goes on writing into it: the check
// writer holds PRN open until its job is out. A read lease is granted only once no one has
// the file open for writing; where leases are not to be had, there is nothing to wait on.
static void wait_for_writers(const std::string &path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    for (int i = 0; i < 100 && fcntl(fd, F_SETLEASE, F_RDLCK) != 0 && errno == EAGAIN; i++)
        usleep(50000);
    fcntl(fd, F_SETLEASE, F_UNLCK);
    close(fd);
}

// One take at a time: two at once would both read the job the last one kept unfinished,
// and put it in front of their own jobs. The lock is let go when the program ends, once
// the jobs it took are put away; a take that finds it held waits for it.
static bool lock_takes(const std::string &input)
{
    std::string name = pdf_lock_name(input);
    int fd = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    bool held = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!held && fd >= 0 && errno == EWOULDBLOCK) {
        complain("waiting for the other --take of " + input + " to end");
        int done;
        while ((done = flock(fd, LOCK_EX)) != 0 && errno == EINTR)
            continue;
        held = done == 0;
    }
    if (held)
        return true; // and fd stays open
    complain("cannot take " + input + ": cannot lock " + name + ": " + strerror(errno));
    if (fd >= 0)
        close(fd);
    return false;
}

int pdf_take(const std::string &input, std::string &taken)
{
    struct stat st;
    if (lstat(input.c_str(), &st) != 0) {
        complain("cannot take " + input + ": " + strerror(errno));
        return 1;
    }
    if (!S_ISREG(st.st_mode)) {
        complain("--take takes only a plain file, and " + input + " is " + kind_of(st.st_mode) +
                 ": left as it is");
        return 2;
    }
    if (!lock_takes(input))
        return 1;
    std::string pattern = input + ".taking-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        complain("cannot take " + input + ": " + strerror(errno));
        return 1;
    }
    close(fd);
    taken = name.data();
    // One rename: a job sent a moment later finds no file and starts a new one.
    if (rename(input.c_str(), taken.c_str()) != 0) {
        complain("cannot take " + input + ": " + strerror(errno));
        unlink(taken.c_str());
        return 1;
    }
    wait_for_writers(taken);
    return 0;
}

std::string pdf_unfinished_name(const std::string &input) { return input + ".unfinished"; }

std::string pdf_lock_name(const std::string &input) { return input + ".lock"; }

static bool write_all(int to, const char *data, size_t count)
{
    for (size_t done = 0; done < count;) {
        ssize_t w = write(to, data + done, count - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

// Copies the bytes of from from start on to to, count of them or, with count -1, all.
static bool copy_part(int from, off_t start, off_t count, int to)
{
    static char buffer[65536];
    while (count != 0) {
        size_t want = count < 0 || count > static_cast<off_t>(sizeof buffer)
                          ? sizeof buffer
                          : static_cast<size_t>(count);
        ssize_t n = pread(from, buffer, want, start);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 && count < 0;
        if (!write_all(to, buffer, static_cast<size_t>(n)))
            return false;
        start += n;
        count -= count > 0 ? n : 0;
    }
    return true;
}

// What a take read, as one stream: the unfinished job kept before (fd -1 when there was
// none), then the taken file, split where the last finished job ends.
struct take_stream {
    int kept, taken;
    off_t kept_size, split;
};

static bool copy_finished(const take_stream &s, int to)
{
    off_t from_kept = std::min(s.split, s.kept_size);
    return (from_kept == 0 || copy_part(s.kept, 0, from_kept, to)) &&
           (s.split <= s.kept_size || copy_part(s.taken, 0, s.split - s.kept_size, to));
}

static bool copy_unfinished(const take_stream &s, int to)
{
    off_t from_kept = std::min(s.split, s.kept_size);
    return (from_kept == s.kept_size ||
            copy_part(s.kept, from_kept, s.kept_size - from_kept, to)) &&
           copy_part(s.taken, std::max<off_t>(s.split - s.kept_size, 0), -1, to);
}

// The unfinished bytes under a fresh name beside their place: nothing changes until they
// are all there. "" when they could not be written (errno says why).
static std::string write_unfinished(const take_stream &s, const std::string &place)
{
    std::string pattern = place + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return "";
    bool good = copy_unfinished(s, fd);
    int error = errno;
    if (close(fd) != 0 && good) {
        good = false;
        error = errno;
    }
    if (!good) {
        unlink(name.data());
        errno = error;
        return "";
    }
    return name.data();
}

// The finished bytes at the end of printed; on a failure printed is as it was.
static bool add_finished(const take_stream &s, const std::string &printed)
{
    int to = open(printed.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    struct stat before {};
    bool measured = to >= 0 && fstat(to, &before) == 0;
    bool good = measured && copy_finished(s, to);
    int error = errno;
    // Half the jobs there and all of them in the taken file would be converted twice.
    if (!good && measured)
        (void)!ftruncate(to, before.st_size);
    if (to >= 0 && close(to) != 0 && good) {
        good = false;
        error = errno;
    }
    errno = error;
    return good;
}

static bool open_stream(take_stream &s, const std::string &kept, const std::string &taken,
                        size_t finished)
{
    s.kept = open(kept.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (s.kept < 0 && errno != ENOENT)
        return false;
    if (s.kept >= 0 && fstat(s.kept, &st) != 0)
        return false;
    s.kept_size = s.kept >= 0 ? st.st_size : 0;
    s.split = static_cast<off_t>(finished);
    s.taken = open(taken.c_str(), O_RDONLY | O_CLOEXEC);
    return s.taken >= 0;
}

static void close_stream(take_stream &s)
{
    if (s.kept >= 0)
        close(s.kept);
    if (s.taken >= 0)
        close(s.taken);
}

// The unfinished bytes take their place, or the place is emptied when there are none.
static bool keep_unfinished(const std::string &written, const std::string &place)
{
    struct stat st {};
    if (stat(written.c_str(), &st) == 0 && st.st_size > 0)
        return rename(written.c_str(), place.c_str()) == 0;
    unlink(written.c_str());
    return unlink(place.c_str()) == 0 || errno == ENOENT;
}

bool pdf_put_away(const std::string &input, const std::string &taken, size_t finished)
{
    std::string printed = input + ".printed", kept = pdf_unfinished_name(input);
    take_stream s = {-1, -1, 0, 0};
    bool opened = open_stream(s, kept, taken, finished);
    std::string written = opened ? write_unfinished(s, kept) : "";
    if (written.empty()) {
        complain("could not keep the unfinished job in " + kept + " (" + strerror(errno) +
                 "): the jobs stay in " + taken);
        close_stream(s);
        return false;
    }
    bool added = finished == 0 || add_finished(s, printed);
    int error = errno;
    close_stream(s);
    if (!added) {
        unlink(written.c_str());
        complain("could not add the jobs to " + printed + " (" + strerror(error) +
                 "): they stay in " + taken);
        return false;
    }
    if (!keep_unfinished(written, kept))
        complain("could not replace " + kept + ": " + strerror(errno));
    unlink(taken.c_str());
    return true;
}
