// log_test_runs.h — the register run in-process for the tests: its arguments, a log as
// its standard input, and what it wrote and told with its exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "log_run.h"

inline std::string contents(FILE *f)
{
    std::string all;
    rewind(f);
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        all.append(buffer, n);
    return all;
}

struct result {
    int status;
    std::string out, err;
};

// The register with these arguments, reading log as its standard input ("-" is added
// unless a file is named).
inline result run(std::vector<std::string> args, const std::string &log, bool add_stdin = true)
{
    if (add_stdin)
        args.push_back("-");
    args.insert(args.begin(), "veldran-log");
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    FILE *in = tmpfile(), *out = tmpfile(), *err = tmpfile();
    fwrite(log.data(), 1, log.size(), in);
    rewind(in);
    int status = log_run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    result r{status, contents(out), contents(err)};
    fclose(in);
    fclose(out);
    fclose(err);
    return r;
}
