// print_module.h — what the print service module gives the programs that load it: the
// start of a run's destination and one job. print_service.h forwards to these.
#pragma once

#include "print_service.h"

struct print_module {
    int (*start)(const struct print_settings *s, char *reason, size_t size);
    enum print_outcome (*job)(const char *title, const char *bytes, size_t length,
                              print_give_up give_up, char *reason, size_t size);
    int (*job_id)(void);
    enum print_job_state (*job_state)(const char *dest, int job, int timeout_s, char *reason,
                                      size_t size);
};

// The one symbol that the module exports.
extern "C" __attribute__((visibility("default"))) const struct print_module *
veldran_print_module(void);

// The module's file name, beside the programs in the build folder, and under
// the module folder of the prefix once installed (print_service.cpp).
#define PRINT_MODULE_FILE "veldran-print.so"
