// statement_read.h — a bank's statement read, whichever its form: the one call that the
// register makes into the bank's room.
#pragma once

#include <cstdio>

#include "bank_fields.h"
#include "bank_statements.h"

// Reads the statement at path ("-" the standard input) into *all, a CSV's dates in the
// order given (or as the file shows them). False after telling on err what could not be
// read, with the file and its line or record.
bool statement_read(const char *path, const struct bank_columns *columns, enum date_order order,
                    FILE *in, struct statements *all, FILE *err);
