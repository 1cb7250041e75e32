// bank_csv.h — the reader of a bank's CSV statement, over the whole file in memory.
#pragma once

#include <cstdio>

#include "bank_fields.h"
#include "bank_statements.h"

// Files each row under the last file of *all, its dates in the order given or as the rows
// show; false after telling on err why it cannot.
bool bank_csv_read(const char *data, size_t size, const char *name,
                   const struct bank_columns *columns, enum date_order order,
                   struct statements *all, FILE *err);
