// pdf_run.cpp — the run: the outputs made ready, the stream read as it comes (a named pipe
// delivers a check at a time), every finished page sent on, and the PDF put in place.
#include "pdf_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pdf_outputs.h"

static volatile sig_atomic_t stop_signal = 0;

static void on_stop(int signal_number) { stop_signal = signal_number; }

// Ctrl-C while waiting on a pipe ends the run cleanly, keeping the pages finished so far.
static void catch_stops(void)
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

static void complain(const std::string &what)
{
    fprintf(stderr, "veldran-pdf: %s\n", what.c_str());
}

static int open_input(const std::string &name)
{
    if (name == "-")
        return 0;
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        complain("cannot read " + name + ": " + strerror(errno));
    return fd;
}

// Hands every page the reader has finished to the outputs; false when an output failed.
static bool pass_pages(pdf_reader &r, pdf_outputs &out)
{
    for (const pdf_page &page : r.done)
        if (!pdf_outputs_page(out, page))
            return false;
    r.done.clear();
    return true;
}

// Reads to the end of the stream; false when reading, the stream or an output failed.
static bool read_stream(int fd, const std::string &name, pdf_reader &r, pdf_outputs &out)
{
    static unsigned char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR && stop_signal == 0)
            continue;
        if (stop_signal != 0) {
            complain(name + ": stopped before the end of the input");
            return false;
        }
        if (n < 0) {
            complain("cannot read " + name + ": " + strerror(errno));
            return false;
        }
        bool good = n > 0 ? pdf_feed(r, buffer, static_cast<size_t>(n)) : pdf_finish(r);
        if (!pass_pages(r, out))
            return false;
        if (!good)
            complain(name + ": " + r.error);
        if (!good || n == 0)
            return good;
    }
}

int pdf_run(const pdf_options &o)
{
    pdf_outputs out;
    if (!pdf_outputs_open(out, o))
        return 1;
    catch_stops();
    int fd = open_input(o.input);
    bool good = fd >= 0;
    if (good) {
        pdf_reader r;
        pdf_reader_init(r, out.look.paper);
        good = read_stream(fd, o.input, r, out);
        if (fd != 0)
            close(fd);
    }
    if (good && out.pages == 0) {
        complain(o.input + ": nothing was printed, so there is no page to make");
        good = false;
    }
    bool closed = pdf_outputs_close(out);
    if (!good && out.placed)
        complain(out.pages == 1 ? "the page finished before that is in " + o.output
                                : "the " + std::to_string(out.pages) +
                                      " pages finished before that are in " + o.output);
    return closed && good ? 0 : 1;
}
