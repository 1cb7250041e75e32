// bank_fields.h — the fields of a bank's CSV: amounts as banks write them, dates in
// the common forms, the names that banks give their columns, and --columns.
#pragma once

#include <string>
#include <vector>

#include "bank_amount.h"
#include "bank_statements.h"
#include "log_date.h"

// The order of a date's day and month where slashes or dots part them (--date-format):
// as written (a four-digit first field is a year; else MM/DD with slashes, DD.MM with
// dots), or as given.
enum date_order { DATES_AS_WRITTEN, DATES_MDY, DATES_DMY, DATES_YMD };

// MM/DD/YYYY (or YY), YYYY/MM/DD, DD.MM.YYYY in their order, and YYYY-MM-DD and YYYYMMDD
// in any; a time after a blank is let be.
bool bank_date_read(const char *text, struct log_day *day,
                    enum date_order order = DATES_AS_WRITTEN);

// What a date parted by slashes or dots shows of its order: its first field above 12
// (day first), its second above 12 (month first), both within 12 (either: 0), or not such
// a date (-1). separator is its '/' or '.'.
int date_order_shown(const char *text, enum date_order *shown, char *separator);

// "MDY", "DMY" or "YMD"; false for anything else.
bool date_order_read(const char *text, enum date_order *order);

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
