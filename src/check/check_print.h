// check_print.h — printing a check: the booking, the load-the-check panel and the check's
// one job through the printer room.
#pragma once

struct session;

// Books, asks for the check to be loaded and prints it; 0 when the job reached the
// printer, 1 when the user cancelled after a printer failure (booking undone).
int print_check(struct session *s);
