// cmd_export_stream.h — an export written as the log is read, rather than read whole first.
#pragma once

#include <cstdio>

#include "register_run.h"

// True when the run can: an export with no statement, of a log that can be read twice
// when a pass before is needed (for the voids, or the journal's accounts).
bool export_streams(const struct register_run *run);

// The export of the run's log, from its first line; the status, as log_run's.
int stream_export(struct register_run *run);
