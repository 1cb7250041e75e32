// check_record.h — what a printed check leaves behind: its record in the session list and
// its line in CHECK.LOG, and at the end of the run the printed list.
#pragma once

struct session;

// Keeps a printed check in the session list and appends it to CHECK.LOG.
void record_check(struct session *s);

// Prints the list when asked for, resets the screen and shows the closing screen.
void end_run(struct session *s, int list_wanted);
