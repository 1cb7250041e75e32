// log_fixture_make.cpp — makes the register's test log with the check writer itself: two
// sessions of the real entry cycle on the headless console, one on a system date of 1992
// and one of 2026, typed keys and all. It leaves CHECK.LOG and PRN (with each session's
// list and total) in the folder named on the command line. See fixture/README.
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "check_screen.h"
#include "check_session.h"
#include "check_start.h"
#include "console_test.h"
#include "main_screen_fixture.h"

namespace {

// One check as typed: Enter alone at the date takes the system date, and only a typed
// month and day asks for the year.
struct typed_check {
    const char *number, *month_day, *year, *payee, *amount, *memo;
};

std::string keys_of(const typed_check &c)
{
    std::string keys = std::string(c.number) + "\r" + c.month_day + "\r";
    if (c.month_day[0] != '\0')
        keys += std::string(c.year) + "\r";
    // Correct, print, any key for the loaded check, and another.
    return keys + c.payee + "\r" + c.amount + "\r" + c.memo + "\r" + "YY Y";
}

void run_session(struct date today, const std::vector<typed_check> &checks)
{
    static struct session s;
    start_main_screen(&s, today);
    std::string keys = "5000.00\r";
    for (const auto &c : checks)
        keys += keys_of(c);
    keys.back() = 'N';        // no check after the last one
    console_type(keys + "Y"); // and the list
    int list = enter_checks(&s);
    end_run(&s, list == 'Y');
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2 || chdir(argv[1]) != 0) {
        fprintf(stderr, "usage: log_fixture_make FOLDER\n");
        return 2;
    }
    console_headless();
    check_layout &l = printer_layout;
    l.date_row = 5, l.date_col = 10, l.pay_row = 12, l.pay_col = 8, l.num_row = 12, l.num_col = 60;
    l.eng_row = 17, l.eng_col = 3, l.memo_row = 29, l.memo_col = 6;
    // 0x82 is e acute, 0x81 u umlaut, 0xA4 n tilde, 0x8A e grave in code page 437.
    run_session(date{1992, 22, 12},
                {{"101", "12/25", "92", "CITY WATER", "20.50", "WATER BILL"},
                 {"", "", "", "CAF\x82 M\x81LLER", "46.52", "DINNER"},
                 {"", "rent", "", "LANDLORD", "650.00", "JANUARY RENT"},
                 {"", "1/5", "93", "SMITH, JONES & CO", "1234.56", "GROCERIES AND HOUSEHOLD 1"}});
    run_session(date{2026, 9, 1},
                {{"105", "", "", "GAS & ELECTRIC", "87.13", "SAYS \"FINAL\" NOTICE"},
                 {"", "1/9", "26",
                  "SE\xA4OR PE\xA4"
                  "A",
                  "15.00", ""},
                 {"106", "", "", "PHARMACIE DU NORD", "9.99", "CR\x8AME"},
                 {"109", "13/45", "26", "SCHOOL FAIR", ".75", "RAFFLE"}});
    return 0;
}
