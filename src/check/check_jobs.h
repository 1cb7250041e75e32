// check_jobs.h — CHECK.JOBS beside CHECK.LOG: a record of each check's job that goes through
// the print service, kept from before it is sent until the check is recorded or given up,
// so that a check that printed after the run died is recorded by the next run.
#pragma once

// Before the job goes: the record of the check's CHECK.LOG line (with its CR LF) and the
// destination, appended whole or not at all. A record this run kept before stays: it is a
// check that printed and whose CHECK.LOG line could not be written, left for the next run.
void jobs_note(const char *dest, const char *line);

// The job's id, once the print service gave it: the record rewritten with it.
void jobs_note_id(int job);

// The check is recorded or given up: its record taken out of the file.
void jobs_forget(void);

// At start-up, before the screen is taken: each record an earlier run left is asked of its
// destination within timeout_s. A completed job's line goes to CHECK.LOG, an ended one is
// dropped, and one that may still print keeps its record; stderr tells each. While another
// run in the folder is going, the records are left as they are, and stderr says so. A run
// that will note its jobs (noting) is marked as going from here to its end.
void jobs_settle_earlier(int timeout_s, bool noting);
