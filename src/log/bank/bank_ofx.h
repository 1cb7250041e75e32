// bank_ofx.h — the reader of an OFX or QFX statement, through libofx, which reads only a
// named regular file.
#pragma once

#include <cstdio>

#include "bank_statements.h"

// Files each transaction under the last file of *all; false after telling on err why it
// cannot.
bool bank_ofx_read(const char *path, const char *name, struct statements *all, FILE *err);
