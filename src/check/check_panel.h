// check_panel.h — the pop-up panel over the check face: the load-the-check text, or the
// beginning balance.
#pragma once

#include <cstdint>

#include "check_money.h"

// What the panel shows: message 1 the load-the-check text, else the balance entry; flag3
// 1 waits for a key, where ESC ends the run with status 1. Returns the balance typed, in
// cents.
money_cents open_window(int left, int top, int right, int bottom, int tcolor, int bcolor,
                        int message, int flag3);
int print_check_message(void);
void print_place_line(void);
money_cents print_balance_message(void);
