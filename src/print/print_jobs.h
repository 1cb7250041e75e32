// print_jobs.h — what a destination says now of a job that an earlier run sent: asked at
// start-up, on a connection of its own, within the --printer-timeout.
#pragma once

#include <cstddef>

#include "print_service.h"

enum print_job_state print_job_state_of(const char *dest, int job, int timeout_s, char *reason,
                                        size_t size);
