// bank_fields.h — the fields of a bank's CSV: amounts as banks write them, dates in
// the common forms, the names that banks give their columns, and --columns.
#pragma once

#include <string>
#include <vector>

#include "bank_amount.h"
#include "bank_statements.h"
#include "log_date.h"

// MM/DD/YYYY (or YY), YYYY-MM-DD, YYYYMMDD, DD.MM.YYYY; a time after a blank is let be.
bool bank_date_read(const char *text, struct log_day *day);

// Each field's column in a header row, from --columns' names and places and else from the
// common names (a posted date before a transaction date, Description before Details);
// -1 where there is none.
void header_columns(const std::vector<std::string> &header, const struct bank_columns *columns,
                    int found[BANK_FIELDS]);

// --columns "date=Posting Date,amount=4,...": nullptr, or what is wrong with it.
const char *columns_read(const char *names, struct bank_columns *columns, char *problem,
                         size_t size);

// True when columns names a field by its header (a header row must then be found).
bool columns_by_name(const struct bank_columns *columns);
