// bank_ofx.h — the reader of an OFX or QFX statement, through libofx, which reads only a
// named regular file.
#pragma once

#include <cstdio>

#include "bank_statements.h"

// Files each transaction of the file at path, whose text is data, under the last file of
// *all, or each statement's under a file of its own after it; false after telling on err
// why it cannot.
bool bank_ofx_read(const char *path, const char *data, size_t size, const char *name,
                   struct statements *all, FILE *err);
