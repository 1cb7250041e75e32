// credits.h — the closing screen.
#pragma once

// log_incomplete: a line of CHECK.LOG could not be written in this run, so the closing
// screen must not say that every entry was.
int goodbye(int log_incomplete);
