// check_jobs.cpp — CHECK.JOBS: one line a job, "time TAB destination TAB job id TAB the
// check's CHECK.LOG line" with CR LF, appended whole (append_record) and taken out or
// rewritten by writing the file anew beside it and renaming it over the old one, so that
// a crash leaves the old file or the new one, never half of either. Two runs in one folder
// take turns: every append, rewrite and the start-up's settling hold an exclusive lock on
// CHECK.JOBS.lock, a file that stays (the rename replaces CHECK.JOBS itself). A run that
// notes jobs holds a shared lock on CHECK.JOBS.live from start-up to its end, so that a run
// starting beside it leaves its records alone (jobs_settle_earlier).
#include "check_jobs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "append_record.h"
#include "print_service.h"

static const char jobs_path[] = "CHECK.JOBS";
static const char jobs_temporary[] = "CHECK.JOBS.new";
static const char jobs_lock_path[] = "CHECK.JOBS.lock";
static const char jobs_live_path[] = "CHECK.JOBS.live";
static const char log_path[] = "CHECK.LOG";

// This run's record in the file, without its CR LF; empty when none.
static std::string ours;

// flock, tried again when a signal cuts the wait short.
static int lock_as(int fd, int how)
{
    int got;
    while ((got = flock(fd, how)) != 0 && errno == EINTR)
        continue;
    return got;
}

// The lock on the file, waited for as long as another run holds it (a run holds it only for
// a read and a rewrite, or for its start-up's settling, whose asks have their timeout): its
// descriptor, or -1 when the lock file cannot be had and the file goes unguarded, as a
// folder where it cannot be made could not take CHECK.JOBS either.
static int jobs_lock(void)
{
    int fd = open(jobs_lock_path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && lock_as(fd, LOCK_EX) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

static void jobs_unlock(int fd)
{
    if (fd >= 0)
        close(fd); // lets go of the lock
}

struct job_record {
    std::string time, dest, line; // line without its CR LF
    int job;
};

static std::string record_text(const struct job_record *r)
{
    return r->time + "\t" + r->dest + "\t" + std::to_string(r->job) + "\t" + r->line;
}

static bool record_read(const std::string &text, struct job_record *r)
{
    size_t a = text.find('\t');
    size_t b = a == std::string::npos ? a : text.find('\t', a + 1);
    size_t c = b == std::string::npos ? b : text.find('\t', b + 1);
    if (c == std::string::npos)
        return false;
    r->time = text.substr(0, a);
    r->dest = text.substr(a + 1, b - a - 1);
    std::string job = text.substr(b + 1, c - b - 1);
    char *end = nullptr;
    long id = strtol(job.c_str(), &end, 10);
    if (job.empty() || *end != '\0' || id < 0 || id > 0x7fffffff)
        return false;
    r->job = static_cast<int>(id);
    r->line = text.substr(c + 1);
    return true;
}

// The file's lines without their CR LF; a torn last line is kept as it is, and dropped by
// the reader as a record it cannot read.
static std::vector<std::string> file_lines(void)
{
    std::vector<std::string> lines;
    FILE *f = fopen(jobs_path, "rb");
    if (f == nullptr)
        return lines;
    std::string line;
    for (int ch; (ch = getc(f)) != EOF;) {
        if (ch != '\n') {
            line += static_cast<char>(ch);
            continue;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    fclose(f);
    return lines;
}

// The file written anew with lines, through a temporary file put on the disk and renamed;
// no file at all when no line is left. False when the old file stays.
static bool file_rewrite(const std::vector<std::string> &lines)
{
    if (lines.empty())
        return unlink(jobs_path) == 0;
    FILE *f = fopen(jobs_temporary, "wb");
    if (f == nullptr)
        return false;
    for (const std::string &line : lines)
        fprintf(f, "%s\r\n", line.c_str());
    bool written = fflush(f) == 0 && !ferror(f) && fsync(fileno(f)) == 0;
    written = fclose(f) == 0 && written;
    if (!written || rename(jobs_temporary, jobs_path) != 0) {
        unlink(jobs_temporary);
        return false;
    }
    return true;
}

// The file with this run's record replaced by with, or taken out when with is empty.
// Only the first line that matches is ours: another run's may read the same.
static void replace_ours(const std::string &with)
{
    if (ours.empty())
        return;
    int lock = jobs_lock();
    std::vector<std::string> lines = file_lines(), kept;
    bool found = false;
    for (const std::string &line : lines)
        if (found || line != ours)
            kept.push_back(line);
        else {
            found = true;
            if (!with.empty())
                kept.push_back(with);
        }
    if (!found || file_rewrite(kept))
        ours = with;
    jobs_unlock(lock);
}

static std::string time_now(void)
{
    char text[32];
    time_t now = time(nullptr);
    struct tm local;
    localtime_r(&now, &local);
    strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void jobs_note(const char *dest, const char *line)
{
    struct job_record r = {time_now(), dest, line, 0};
    size_t n = r.line.size();
    while (n > 0 && (r.line[n - 1] == '\n' || r.line[n - 1] == '\r'))
        n--;
    r.line.resize(n);
    std::string text = record_text(&r);
    std::string whole = text + "\r\n";
    int lock = jobs_lock();
    if (append_record(jobs_path, whole.data(), whole.size()) == 0)
        ours = text;
    jobs_unlock(lock);
}

void jobs_note_id(int job)
{
    struct job_record r;
    if (ours.empty() || !record_read(ours, &r) || r.job == job)
        return;
    r.job = job;
    replace_ours(record_text(&r));
}

void jobs_forget(void) { replace_ours(""); }

// The check's number: the line's first column.
static std::string number_of(const struct job_record *r)
{
    std::string number = r->line.substr(0, r->line.find(' '));
    return number.empty() ? "?" : number;
}

// One earlier record settled: true when it is done with and leaves the file.
static bool settle_one(const struct job_record *r, int timeout_s)
{
    std::string number = number_of(r);
    const char *n = number.c_str();
    if (r->job <= 0) {
        fprintf(stderr,
                "veldran: check %s went to %s as the last run ended, and its job is not known; "
                "it may have printed and is not in CHECK.LOG\n",
                n, r->dest.c_str());
        return true;
    }
    char reason[PRINT_REASON_SIZE];
    enum print_job_state state =
        print_service_job_state(r->dest.c_str(), r->job, timeout_s, reason, sizeof reason);
    switch (state) {
    case PRINT_JOB_COMPLETED: {
        std::string line = r->line + "\r\n";
        int error = append_record(log_path, line.data(), line.size());
        if (error != 0) {
            fprintf(stderr, "veldran: check %s printed after the last run ended; CHECK.LOG: %s\n",
                    n, strerror(error));
            return false;
        }
        fprintf(stderr,
                "veldran: check %s printed after the last run ended; it is now in CHECK.LOG\n", n);
        return true;
    }
    case PRINT_JOB_ENDED:
        fprintf(stderr, "veldran: check %s (job %d at %s) was canceled and did not print\n", n,
                r->job, r->dest.c_str());
        return true;
    case PRINT_JOB_PAGE_DONE:
    case PRINT_JOB_GONE:
        fprintf(stderr,
                "veldran: check %s (job %d at %s) %s; it may have printed and is not in "
                "CHECK.LOG\n",
                n, r->job, r->dest.c_str(),
                state == PRINT_JOB_GONE ? "is no longer known there"
                                        : "was canceled after a page was done");
        return true;
    default:
        fprintf(stderr,
                "veldran: check %s (job %d at %s) may still print; it is not in CHECK.LOG (%s)\n",
                n, r->job, r->dest.c_str(),
                state == PRINT_JOB_PENDING ? "not printed yet" : reason);
        return false;
    }
}

// The lock is held from the read to the rewrite, the asks between included, so that a
// record is settled by one run alone and its check goes into CHECK.LOG once. With no file
// there is nothing to settle and no lock file is made.
static void settle_all(int timeout_s)
{
    struct stat st;
    if (stat(jobs_path, &st) != 0)
        return;
    int lock = jobs_lock();
    std::vector<std::string> lines = file_lines(), kept;
    for (const std::string &line : lines) {
        struct job_record r;
        if (record_read(line, &r) && !settle_one(&r, timeout_s))
            kept.push_back(line);
    }
    if (kept.size() != lines.size())
        file_rewrite(kept);
    jobs_unlock(lock);
}

// The records in the file, which a run still going beside this one may yet take out.
static void tell_left(void)
{
    struct stat st;
    if (stat(jobs_path, &st) != 0)
        return;
    int lock = jobs_lock();
    std::vector<std::string> lines = file_lines();
    jobs_unlock(lock);
    size_t n = 0;
    for (const std::string &line : lines) {
        struct job_record r;
        n += record_read(line, &r) ? 1 : 0;
    }
    if (n > 0)
        fprintf(stderr,
                "veldran: another run in this folder is still going; the %zu job%s in CHECK.JOBS "
                "%s left to it\n",
                n, n == 1 ? "" : "s", n == 1 ? "is" : "are");
}

// This run's shared lock on CHECK.JOBS.live, held open to the run's end (the kernel lets go
// of it however the run ends; close-on-exec keeps it from a program the run starts); -1
// while none is held.
static int live = -1;

// Every run that notes jobs holds the shared lock, so the exclusive one, tried without
// waiting, is had only when no such run is going: every record left is then a dead run's.
// Had, it is settled and the lock made shared; the moment between, when a run starting
// beside this one may have it, finds none of this run's records yet. Not had, the records
// are another run's to take out, or the next lone run's to settle; the shared lock waits
// for a run that is settling, so that what is told left is what it left. Without the lock
// file (a folder that cannot take it), the records are settled as they were before it.
// A run that notes nothing holds no lock past this, and makes no lock file where there is
// nothing to settle. A lock held from an earlier call (a test's) goes first.
void jobs_settle_earlier(int timeout_s, bool noting)
{
    struct stat st;
    if (live >= 0)
        close(live);
    live = -1;
    if (!noting && stat(jobs_path, &st) != 0)
        return;
    int fd = open(jobs_live_path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0 && lock_as(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        if (lock_as(fd, LOCK_SH) == 0 && noting)
            live = fd;
        else
            close(fd);
        tell_left();
        return;
    }
    settle_all(timeout_s);
    if (fd >= 0 && noting && lock_as(fd, LOCK_SH) == 0)
        live = fd;
    else if (fd >= 0)
        close(fd);
}
