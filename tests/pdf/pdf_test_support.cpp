// pdf_test_support.cpp — temporary folders, check jobs, program runs and ink finding for
// the PDF bridge's tests.
#include "pdf_test_support.h"

#include <cairo.h>
#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pcl.h"

// Helpers for tests that drive the bridge as a real child process. job_bytes turns a check_job
// into a PCL stream, start_pdf spawns the program with its standard error sent to a temporary
// file, and finish_pdf reaps it and hands back the status with that file's text. run_pdf chains
// the last two. A pdf_process from start_pdf has to reach finish_pdf once, since that is where the
// child is reaped and the error file deleted.
extern char **environ;

temp_folder::temp_folder()
{
    // mkdtemp overwrites the X's in place, so the name must be a writable array, not a literal.
    char name[] = "/tmp/veldran-pdf-test-XXXXXX";
    path = mkdtemp(name) != nullptr ? name : "/tmp";
}

static int remove_entry(const char *path, const struct stat *, int, struct FTW *)
{
    // A nonzero result stops the nftw walk, so one entry that cannot be removed leaves the rest in
    // place.
    return remove(path);
}

temp_folder::~temp_folder()
{
    // "/tmp" is the constructor's fallback and must not be emptied. FTW_DEPTH visits a folder's
    // contents before the folder, which remove needs empty; FTW_PHYS removes symbolic links
    // without following them.
    if (path != "/tmp")
        nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string read_whole(const std::string &path)
{
    // A file that cannot be opened reads as "", the same as an empty one; exists tells them apart.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_whole(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

bool exists(const std::string &path) { return access(path.c_str(), F_OK) == 0; }

check_job sample_check(void)
{
    check_job c = {5, 60, 10, 8, 62, 14, 3, 20, 6, "", "", "", "", ""};
    c.date = "08/30/2024";
    c.payee = "WATERWORKS CITY";
    c.dollars = "1,250.00";
    c.amount = "ONE THOUSAND TWO HUNDRED FIFTY AND 00/100";
    c.item = "WATER BILL";
    return c;
}

// The job in the order the check writer sends it, through its own PCL routines.
std::string job_bytes(const check_job &c)
{
    char *data = nullptr;
    size_t size = 0;
    FILE *prn = open_memstream(&data, &size);
    pcl_begin_job(prn);
    pcl_row(prn, static_cast<uint16_t>(c.date_row));
    pcl_column(prn, static_cast<uint16_t>(c.date_col));
    fputs(c.date.c_str(), prn);
    pcl_row(prn, static_cast<uint16_t>(c.pay_row));
    pcl_column(prn, static_cast<uint16_t>(c.pay_col));
    fputs(c.payee.c_str(), prn);
    // No pcl_row comes first, so the dollars land on the payee's row.
    pcl_column(prn, static_cast<uint16_t>(c.num_col));
    fputs(c.dollars.c_str(), prn);
    pcl_row(prn, static_cast<uint16_t>(c.eng_row));
    pcl_column(prn, static_cast<uint16_t>(c.eng_col));
    // The sample's amount has 41 characters and stays at normal pitch; one of 43 would be
    // compressed.
    bool compressed = c.amount.size() >= 43;
    if (compressed)
        pcl_compressed(prn);
    fputs(c.amount.c_str(), prn);
    if (compressed)
        pcl_normal_pitch(prn);
    pcl_row(prn, static_cast<uint16_t>(c.memo_row));
    pcl_column(prn, static_cast<uint16_t>(c.memo_col));
    fputs(c.item.c_str(), prn);
    pcl_reset(prn);
    // open_memstream settles data and size at the close, so the copy has to come after it.
    fclose(prn);
    std::string bytes(data, size);
    free(data);
    return bytes;
}

pdf_process start_pdf(const std::vector<std::string> &args, const std::string &stdin_path,
                      const std::vector<std::string> &env)
{
    char err_name[] = "/tmp/veldran-pdf-err-XXXXXX";
    int err_fd = mkstemp(err_name);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err_fd, 2);
    if (!stdin_path.empty())
        posix_spawn_file_actions_addopen(&actions, 0, stdin_path.c_str(), O_RDONLY, 0);
    std::vector<std::string> all = {VELDRAN_PDF_PROGRAM};
    all.insert(all.end(), args.begin(), args.end());
    // argv points into the strings of all, so all must be complete before the pointers are taken.
    std::vector<char *> argv;
    for (std::string &a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The caller's entries go ahead of the inherited ones, so a lookup that stops at the first
    // match finds the caller's value.
    std::vector<std::string> envs(env);
    for (char **e = environ; *e != nullptr; e++)
        envs.push_back(*e);
    std::vector<char *> envp;
    for (std::string &e : envs)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    pdf_process p = {-1, err_name};
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
        p.pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(err_fd);
    return p;
}

run_result finish_pdf(const pdf_process &p, int timeout_seconds)
{
    // -1000 remains when the program never started, apart from exit codes (0 to 255) and negated
    // signals.
    run_result result = {-1000, ""};
    int status = 0;
    pid_t done = 0;
    // Each turn sleeps 10 ms, so a timeout of 10 allows 1000 polls, about ten seconds.
    for (int i = 0; p.pid > 0 && done == 0 && i < timeout_seconds * 100; i++) {
        done = waitpid(p.pid, &status, WNOHANG);
        if (done == 0)
            usleep(10000);
    }
    if (p.pid > 0 && done == 0) {
        kill(p.pid, SIGKILL);
        done = waitpid(p.pid, &status, 0);
    }
    if (done > 0)
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    result.err = read_whole(p.err_path);
    unlink(p.err_path.c_str());
    return result;
}

run_result run_pdf(const std::vector<std::string> &args, const std::string &stdin_path,
                   const std::vector<std::string> &env)
{
    return finish_pdf(start_pdf(args, stdin_path, env));
}

int count_pdf_pages(const std::string &pdf_path)
{
    std::string pdf = read_whole(pdf_path);
    int pages = 0;
    const std::string key = "/Type /Page";
    // The key also begins "/Type /Pages", the page tree's node, so a match followed by 's' is not
    // counted.
    for (size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1))
        if (at + key.size() < pdf.size() && pdf[at + key.size()] != 's')
            pages++;
    return pages;
}
