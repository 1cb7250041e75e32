// pdf_command.cpp — running the user's command on the PDF of each job.
#include "pdf_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char **environ;

// The run holds its stop signals back outside its waits, and ignores SIGXFSZ (cli.h); the
// command gets them as usual.
static void let_stops_through(posix_spawnattr_t &attributes)
{
    sigset_t mask;
    sigprocmask(SIG_BLOCK, nullptr, &mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        sigdelset(&mask, s);
    posix_spawnattr_setsigmask(&attributes, &mask);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
}

static std::string spawn(const char *const argv[], bool stdin_is_input, pid_t &pid)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The command must not eat the print stream when it comes on our standard input.
    if (stdin_is_input)
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    let_stops_through(attributes);
    int error = posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char *const *>(argv),
                            environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? "" : std::string("cannot run /bin/sh: ") + strerror(error);
}

std::string pdf_run_command(const std::string &command, const std::string &path,
                            bool stdin_is_input)
{
    std::string script = command + " \"$1\"";
    const char *const argv[] = {"sh", "-c", script.c_str(), "sh", path.c_str(), nullptr};
    pid_t pid = 0;
    std::string error = spawn(argv, stdin_is_input, pid);
    if (!error.empty())
        return error;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return std::string("lost the command: ") + strerror(errno);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return "";
    if (WIFEXITED(status))
        return "'" + command + "' exited with status " + std::to_string(WEXITSTATUS(status));
    return "'" + command + "' was ended by signal " + std::to_string(WTERMSIG(status));
}
