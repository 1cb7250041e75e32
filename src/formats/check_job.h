// check_job.h — the PCL job of one check: its five texts at the positions of a layout.
#pragma once

#include <cstdio>

struct check_layout;
struct form;

// The commands of one check's job to prn, in the order the printer needs them, at the
// positions of layout; it stops at the first write that fails and returns true then.
bool write_check_job(FILE *prn, const struct check_layout *layout, const struct form *c);
