// bank_csv.h — the reader of a bank's CSV statement, over the whole file in memory.
#pragma once

#include <cstdio>

#include "bank_statements.h"

// Files each row under the last file of *all; false after telling on err why it cannot.
bool bank_csv_read(const char *data, size_t size, const char *name,
                   const struct bank_columns *columns, struct statements *all, FILE *err);
