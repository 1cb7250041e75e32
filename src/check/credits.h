// credits.h — the closing screen.
#pragma once

int goodbye(void);

// Set when a line of CHECK.LOG could not be written in this run: the closing screen must
// not say that every entry was.
extern int log_incomplete;
