// main_screen_fixture.h — the check writer as its main leaves it before the entry cycle, on
// the headless console: a fresh session, the date from the device's clock, a return address, the
// main screen drawn. The cycle's tests and the register's fixture maker start from here.
#pragma once

#include <cstdio>

#include "check_cycle.h"
#include "check_record.h"
#include "check_screen.h"
#include "check_session.h"
#include "check_start.h"
#include "console.h"
#include "console_test.h"

inline void start_main_screen(struct session *s, struct date today)
{
    *s = session{};
    s->number = 1;
    console_set_today(today);
    learn_today();
    snprintf(ret_address.line1, sizeof ret_address.line1, "%s", "A. PAYER\n");
    snprintf(ret_address.line2, sizeof ret_address.line2, "%s", "1 MAIN ST\n");
    snprintf(ret_address.line3, sizeof ret_address.line3, "%s", "TOWN\n");
    whole_window();
    textcolor(LIGHT_GREY);
    textbackground(BLUE);
    clrscr();
    title();
    draw_check();
}
