// check_service.h — the check writer's jobs through the system's print service: the
// destination taken at start-up, and the check and the list sent as jobs of their own and
// waited for, with the message bar telling the user, until the service says they printed.
#pragma once

#include <cstdio>

#include "print_options.h"

struct form;
struct session;

// The printer options of the command line; an empty destination prints to PRN.
extern struct print_settings printer_settings;

// At start-up, after VELDRAN.CFG is read and before the terminal is taken: a destination
// that cannot be reached, or takes nothing we send, is told on stderr and ends the run
// with status 2.
void start_printer(void);

// One job named after the check, waited for; on a failure the user is asked to retry or
// cancel. 0 when it printed, 1 when the user gave it up (the job cancelled at the service); a check
// that may have printed is 0 when the user says it printed.
int service_print_check(const struct form *c);
// The same for the session list.
int service_print_list(const struct session *s);

// The session list's PCL job, to prn; true when a write failed.
bool write_list_job(FILE *prn, const struct session *s);
