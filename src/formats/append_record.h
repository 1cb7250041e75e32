// append_record.h — a record appended to a file whole or not at all (CHECK.LOG, CHECK.VOID).
#pragma once

#include <cstddef>

// Appends length bytes to a file (created when missing) in one write and puts them on the
// disk: whole, or not at all, the file cut back to its old length. 0, or the errno.
int append_record(const char *path, const char *bytes, size_t length);
