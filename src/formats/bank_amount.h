// bank_amount.h — an amount as banks write it in their statements, read by the money's own
// reader of figures (check_money.h).
#pragma once

#include "check_money.h"

// "-1,234.56", "(20.50)", "$-20.50", "1.234,56" where comma is the file's decimal mark:
// into signed cents, blanks around it let be. False for anything else, a third decimal too.
bool bank_amount_read(const char *text, bool decimal_comma, money_cents *amount);
