// print_fixture.h — a fresh folder per test for what printing leaves behind (PRN,
// CHECK.LOG), a known printer layout, a session with a check ready to print, and a print
// run whose job a full disk cuts off.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "check_money.h"
#include "check_print.h"
#include "check_record.h"
#include "check_screen.h"
#include "check_session.h"
#include "check_start.h"
#include "console_test.h"
#include "credits.h"
#include "test_support.h"

inline bool exists(const char *path) { return access(path, F_OK) == 0; }

// Empties PRN in place: the printer stays open on it and appends from its new end.
inline void clear_prn(void) { ASSERT_EQ(truncate("PRN", 0) == 0 || !exists("PRN"), true); }

// The message bar's text row without the blanks around the centred text.
inline std::string bar_text(void)
{
    std::string row = console_row_text(22, 5, 75);
    size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

inline void set_text(char *to, size_t size, const char *text) { snprintf(to, size, "%s", text); }

class PrintFolder : public InFreshFolder {
  protected:
    void SetUp() override
    {
        InFreshFolder::SetUp();
        check_layout &l = printer_layout;
        l.date_row = 5, l.date_col = 10;
        l.pay_row = 12, l.pay_col = 8;
        l.num_row = 12, l.num_col = 60;
        l.eng_row = 17, l.eng_col = 3;
        l.memo_row = 29, l.memo_col = 6;
        s = session{};
        s.number = 1;
        s.balance = 10000; // cents
    }
    // The check the cycle would hand over: the texts as typed and the amount in cents.
    void enter(const char *number, const char *dollars, const char *words, const char *memo = "",
               const char *payee = "X", const char *date = "Jan. 5    92")
    {
        set_text(s.check.number, sizeof s.check.number, number);
        set_text(s.check.date, sizeof s.check.date, date);
        set_text(s.check.payee, sizeof s.check.payee, payee);
        set_text(s.check.dollars, sizeof s.check.dollars, dollars);
        set_text(s.check.amount, sizeof s.check.amount, words);
        set_text(s.check.item, sizeof s.check.item, memo);
        s.dollars = money_read(dollars);
    }

    // Printed and recorded as the cycle does it after a "Y"; any key loads the check.
    void print_and_record()
    {
        console_type(" ");
        ASSERT_EQ(print_check(&s), 0);
        record_check(&s);
    }

    static session s; // large: one for all tests, reset in SetUp
};

inline session PrintFolder::s;

struct cut_off_case {
    const char *what;
    const char *words;     // the amount in words: a long one prints compressed
    const char *cut_after; // PRN is full right after the first occurrence of this, plus skip
    size_t skip;
    char key;            // at the printer's prompt: r retries, n cancels
    bool room_at_prompt; // the disk has room again when that key is pressed
    bool then_end_run;   // after a cancel: the run ends instead of another check
};

// In a child, where the file size limit (SIGXFSZ ignored: writes fail with EFBIG) and the
// printer's memory of the fragment cannot touch other tests. The disk has room again at
// the prompt's key, or after the cancel; then either one more check or the end of the
// run. The exit status is print_check's first result, plus 2 for a second one of 1.
[[noreturn]] inline void run_cut_off(session &s, size_t limit, const cut_off_case &c)
{
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl = {limit, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &rl);
    rl.rlim_cur = RLIM_INFINITY;
    int keys = 0;
    console_on_key([&] {
        if (++keys == 2 && c.room_at_prompt)
            setrlimit(RLIMIT_FSIZE, &rl);
    });
    console_type(std::string(" ") + c.key);
    int first = print_check(&s);
    setrlimit(RLIMIT_FSIZE, &rl);
    int second = 0;
    if (first == 1 && c.then_end_run) {
        end_run(&s, 0);
    } else if (first == 1) {
        console_type(" ");
        second = print_check(&s);
    }
    _exit(first + 2 * second);
}
