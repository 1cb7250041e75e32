// statement_read.h — a bank's statement read, whichever its form: the one call that the
// register makes into the bank's room.
#pragma once

#include <cstdio>

#include "bank_statements.h"

// Reads the statement at path ("-" the standard input) into *all. False after telling on
// err what could not be read, with the file and its line or record.
bool statement_read(const char *path, const struct bank_columns *columns, FILE *in,
                    struct statements *all, FILE *err);
