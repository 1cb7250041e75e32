// cal_test_run.h — veldran-cal itself, run in the test's folder: its status and what it
// wrote on each stream.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "test_files.h"

struct cal_ran {
    int status;
    std::string out, err;
};

inline cal_ran cal_run(const std::string &args)
{
    std::string command = std::string("'") + VELDRAN_CAL_PROGRAM + "' " + args + " >out 2>err";
    int status = system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp("out"), slurp("err")};
}
