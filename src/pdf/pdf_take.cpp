// pdf_take.cpp — taking the jobs out of a printer file and putting them away once they are
// converted.
#include "pdf_take.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

static bool copy_all(int from, int to)
{
    static char buffer[65536];
    for (;;) {
        ssize_t n = read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(to, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            done += w;
        }
    }
}

bool pdf_put_away(const std::string &input, const std::string &taken)
{
    std::string printed = input + ".printed";
    int from = open(taken.c_str(), O_RDONLY | O_CLOEXEC);
    int to = open(printed.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    struct stat before {};
    bool measured = to >= 0 && fstat(to, &before) == 0;
    bool good = from >= 0 && measured && copy_all(from, to);
    int error = errno;
    // Half the jobs there and all of them here would be converted twice.
    if (!good && measured)
        (void)!ftruncate(to, before.st_size);
    if (to >= 0 && close(to) != 0 && good) {
        good = false;
        error = errno;
    }
    if (from >= 0)
        close(from);
    if (!good) {
        complain("could not add the jobs to " + printed + " (" + strerror(error) +
                 "): they stay in " + taken);
        return false;
    }
    unlink(taken.c_str());
    return true;
}
