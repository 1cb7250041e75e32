// pdf_run.cpp — the run: the outputs made ready, the stream read as it comes (a named pipe
// delivers a check at a time, writer after writer), the pages of every finished job sent
// on, and the PDF put in place.
#include "pdf_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pdf_outputs.h"
#include "pdf_pcl.h"
#include "pdf_take.h"

static volatile sig_atomic_t stop_signal = 0;
static sigset_t wait_mask; // the signal mask while waiting for input: stops let through

static void on_stop(int signal_number) { stop_signal = signal_number; }

// Ctrl-C, kill or a closed terminal ends the run cleanly, keeping the pages finished so far.
// The stops are held back except while waiting for input, so that none can slip in between
// a look at the flag and a wait that would then never end.
static void catch_stops(void)
{
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    sigset_t stops;
    sigemptyset(&stops);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(s, &action, nullptr);
        sigaddset(&stops, s);
    }
    sigprocmask(SIG_BLOCK, &stops, &wait_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigdelset(&wait_mask, s);
}

static void complain(const std::string &what)
{
    fprintf(stderr, "veldran-pdf: %s\n", what.c_str());
}

static bool is_named_pipe(const std::string &name)
{
    struct stat st;
    return name != "-" && stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// A named pipe is opened without waiting for a writer: the wait is the poll before each
// read, where a stop can end it.
static int open_input(const std::string &name, bool pipe)
{
    if (name == "-")
        return 0;
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | (pipe ? O_NONBLOCK : 0));
    if (fd < 0)
        complain("cannot read " + name + ": " + strerror(errno));
    return fd;
}

// Every writer of a named pipe ends with an end of file; the next one needs the pipe opened
// again. The new end is opened before the old is let go, so that the pipe always has a
// reader and nothing a quick writer sends in between is lost.
static int reopen_pipe(int fd, const std::string &name)
{
    int again = open_input(name, true);
    close(fd);
    return again;
}

// Waits until the input has bytes or has ended; false when a stop came first.
static bool wait_for_input(int fd)
{
    struct pollfd p = {fd, POLLIN, 0};
    while (stop_signal == 0 && ppoll(&p, 1, nullptr, &wait_mask) < 0)
        if (errno != EINTR)
            break; // the read that follows says what is wrong
    return stop_signal == 0;
}

// Hands the pages of every finished job to the outputs, and says what the reader warned of;
// false when an output failed.
static bool pass_pages(pdf_reader &r, pdf_outputs &out, const std::string &name)
{
    std::vector<pdf_page> pages;
    std::vector<std::string> warnings;
    pdf_hand_over(r, pages, warnings);
    for (const std::string &warning : warnings)
        complain(name + ": " + warning);
    for (const pdf_page &page : pages)
        if (!pdf_outputs_page(out, page))
            return false;
    return true;
}

enum input_end { input_ended, input_stopped, input_failed };

// Reads up to the end of the input or a stop, handing on each page as its job ends; what
// the stream holds is told under the stream's label.
static input_end read_input(int fd, const std::string &name, const std::string &label,
                            pdf_reader &r, pdf_outputs &out)
{
    static unsigned char buffer[65536];
    for (;;) {
        if (!wait_for_input(fd))
            return input_stopped;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0)
            return input_ended;
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0) {
            complain("cannot read " + name + ": " + strerror(errno));
            return input_failed;
        }
        bool good = pdf_feed(r, buffer, static_cast<size_t>(n));
        if (!pass_pages(r, out, label))
            return input_failed;
        if (!good) {
            complain(label + ": " + r.error);
            return input_failed;
        }
    }
}

// Reads the whole input. A file ends at its end of file. A named pipe is read writer after
// writer, the printer's state carried from one to the next, until a stop: that is its end.
static input_end read_all(const std::string &name, const std::string &label, pdf_reader &r,
                          pdf_outputs &out)
{
    bool pipe = is_named_pipe(name);
    int fd = open_input(name, pipe);
    input_end end = fd >= 0 ? read_input(fd, name, label, r, out) : input_failed;
    while (pipe && end == input_ended) {
        fd = reopen_pipe(fd, name);
        end = fd >= 0 ? read_input(fd, name, label, r, out) : input_failed;
    }
    if (fd > 0)
        close(fd);
    if (end == input_stopped && pipe)
        return input_ended;
    if (end == input_stopped)
        complain(name + ": stopped before the end of the input");
    return end;
}

// The whole run's input, its files one after the other as one stream, the stream told of
// under label; false when reading, the stream or an output failed.
static bool read_stream(const std::vector<std::string> &names, const std::string &label,
                        pdf_reader &r, pdf_outputs &out)
{
    for (const std::string &name : names)
        if (read_all(name, label, r, out) != input_ended)
            return false;
    bool good = pdf_finish(r);
    if (!pass_pages(r, out, label))
        return false;
    if (!good)
        complain(label + ": " + r.error);
    return good;
}

static std::string unfinished_job(const pdf_reader &r)
{
    return "job " + std::to_string(r.printer.jobs + 1) + " is not finished";
}

static std::string count_of(int n, const char *what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// How many jobs went where, so that the user can tell the PDF holds what was meant.
static void report(const pdf_printer &p, const pdf_outputs &out, const pdf_options &o)
{
    std::string text = count_of(p.jobs, "job") + " converted";
    if (out.placed)
        text += " into " + o.output;
    if (out.pages != p.jobs)
        text += " (" + count_of(out.pages, "page") + ")";
    complain(text);
}

// The taken jobs are put away once they are converted, or when they printed nothing; else
// they stay where they were taken to, to be converted when the fault is mended. A job
// without its end waits for the next take.
static bool put_away(const pdf_options &o, const std::string &taken, bool converted,
                     const pdf_reader &r)
{
    if (!converted) {
        complain("the jobs taken from " + o.input + " stay in " + taken);
        return false;
    }
    if (!pdf_put_away(o.input, taken, r.finished_at))
        return false;
    if (r.finished_at > 0)
        complain("the jobs taken from " + o.input + " are now at the end of " + o.input +
                 ".printed");
    if (pdf_unfinished(r) > 0)
        complain(unfinished_job(r) + "; kept in " + pdf_unfinished_name(o.input) +
                 " for the next --take");
    return true;
}

// A take reads the job a take before it kept as unfinished first.
static std::vector<std::string> take_inputs(const pdf_options &o, const std::string &taken)
{
    std::string kept = pdf_unfinished_name(o.input);
    if (access(kept.c_str(), F_OK) == 0)
        return {kept, taken};
    return {taken};
}

// A run tells of the stream under the input's name, also when it reads a taken file.
int pdf_run(const pdf_options &o)
{
    pdf_outputs out;
    if (!pdf_outputs_open(out, o))
        return 1;
    std::string taken;
    int status = o.take ? pdf_take(o.input, taken) : 0;
    if (status != 0) {
        pdf_outputs_close(out);
        return status;
    }
    catch_stops();
    pdf_reader r;
    pdf_reader_init(r, out.look.paper);
    bool read = read_stream(o.take ? take_inputs(o, taken) : std::vector{o.input}, o.input, r, out);
    if (read && !o.take && pdf_unfinished(r) > 0)
        complain(o.input + ": " + unfinished_job(r) + "; left out");
    bool good = read && out.pages > 0;
    if (read && out.pages == 0)
        complain(o.input + ": nothing was printed, so there is no page to make");
    bool closed = pdf_outputs_close(out);
    if (!good && out.placed)
        complain(out.pages == 1 ? "the page finished before that is in " + o.output
                                : "the " + std::to_string(out.pages) +
                                      " pages finished before that are in " + o.output);
    if (good && closed)
        report(r.printer, out, o);
    if (o.take && !put_away(o, taken, read && closed, r))
        good = false;
    if (out.kept > 0)
        complain(count_of(out.kept, "page") + " could not be printed; kept in " + out.kept_dir);
    if (!closed || !good)
        return 1;
    return out.kept > 0 ? 3 : 0;
}
