// cal_main.cpp — veldran-cal: one calibration page, or with --check one specimen check,
// appended to PRN in the current folder (the check program's printer) or sent through the
// print service with the check program's printer options; on a stock of VELDRAN.STK the
// page of the whole sheet, or the specimen at the place --place names.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cal_page.h"
#include "cli.h"
#include "print_options.h"

static const struct cli_program cal_program = {
    "veldran-cal",
    "Usage: veldran-cal [--check] [--printer DEST] [--printer-format pcl|pdf] "
    "[--printer-timeout S] [--paper a4]\n",
    {"Prints one job on the check writer's printer: PRN in the current folder, or DEST.\n"
     "  (no option)             a calibration page: rows and columns to read VELDRAN.CFG's\n"
     "                          numbers off\n"
     "  --check                 a specimen check at the positions of this folder's\n"
     "                          VELDRAN.CFG, with sample texts; nothing is booked or logged\n"
     "  --place N               with --check on a sheet of VELDRAN.STK: at its place N\n"
     "                          (default 1)\n"
     "With a VELDRAN.STK in the folder the page covers the whole sheet, its places and\n"
     "stubs, and the specimen check has its stubs.\n",
     print_options_usage,
     "  -h, --help              this text\n"
     "  --version               the version of the program\n"}};

struct cal_options {
    bool check;
    int place; // 0 when --place is not given
};

static bool take(void *into, const char *name, const char *value, char *problem, size_t size)
{
    struct cal_options *o = static_cast<struct cal_options *>(into);
    if (strcmp(name, "--check") == 0) {
        o->check = true;
        return true;
    }
    size_t n = strspn(value, "0123456789");
    if (n != 1 || value[1] != '\0' || value[0] < '1' || value[0] > '0' + STOCK_PLACES_MAX)
        return cli_bad_value(problem, size, name, "a place from 1 to 4", value);
    o->place = value[0] - '0';
    return true;
}

static bool place_with_check(void *into, unsigned, char *problem, size_t size)
{
    const struct cal_options *o = static_cast<const struct cal_options *>(into);
    if (o->place != 0 && !o->check)
        snprintf(problem, size, "option '--place' goes with --check");
    return o->place == 0 || o->check;
}

static const struct cli_option cal_rows[] = {{"--check", CLI_FLAG, take, false, 0, 0},
                                             {"--place", CLI_VALUE, take, false, 0, 0}};

// The options into *o and *s; CLI_RUN when they are all right, else the exit status.
// Anything it does not know prints nothing: a page the user did not ask for wastes a sheet.
static int read_options(int argc, char *argv[], struct cal_options *o, struct print_settings *s)
{
    struct cli_line line {};
    line.program = &cal_program;
    line.tables[0] = cli_rows{cal_rows, 2, o};
    line.whole = place_with_check;
    line.whole_into = o;
    line.tables[1] = cli_rows{print_option_rows, PRINT_OPTION_ROWS, s};
    line.unwritten = 1;
    return cli_parse(&line, argc, argv, stdout, stderr);
}

static int to_prn(bool check)
{
    if (check) {
        if (cal_print_specimen() != 0)
            return 1;
        printf("The specimen check went to PRN.\n");
        return 0;
    }
    if (cal_print("PRN") != 0)
        return 1;
    printf("The calibration page went to PRN.\n");
    return 0;
}

// VELDRAN.STK of this folder into cal_sheet, the paper agreed with --paper and the place
// with the sheet; false after telling what is wrong.
static bool read_sheet(const struct cal_options *o, struct print_settings *s)
{
    char problem[STOCK_PROBLEM_SIZE];
    struct check_stock *stock = &cal_sheet.stock;
    bool read = read_stock(stock_name, stock, problem, sizeof problem);
    int paper =
        read ? stock_paper_choose(stock, s->paper_given ? s->paper : -1, problem, sizeof problem)
             : -1;
    if (!read || (paper < 0 && s->paper_given)) {
        fprintf(stderr, "veldran-cal: %s\n", problem);
        return false;
    }
    if (paper >= 0)
        s->paper = static_cast<enum print_paper>(paper);
    static const enum stock_paper papers[] = {STOCK_PAPER_LETTER, STOCK_PAPER_A4,
                                              STOCK_PAPER_LEGAL};
    cal_sheet.rows = stock_paper_rows(papers[s->paper]);
    cal_sheet.place = o->place != 0 ? o->place : 1;
    if (o->place != 0 && !stock->given) {
        fprintf(stderr, "veldran-cal: --place %d: there is no %s in this folder\n", o->place,
                stock_name);
        return false;
    }
    if (o->place > stock->places) {
        fprintf(stderr, "veldran-cal: --place %d: the sheet of %s has %d place%s\n", o->place,
                stock_name, stock->places, stock->places == 1 ? "" : "s");
        return false;
    }
    return true;
}

int main(int argc, char *argv[])
{
    struct cal_options o = {false, 0};
    struct print_settings s;
    print_settings_init(&s);
    int status = read_options(argc, argv, &o, &s);
    if (status != CLI_RUN)
        return status;
    if (!read_sheet(&o, &s))
        return 2;
    bool check = o.check;
    // A printer pipe whose reader has gone is reported as a failed write.
    signal(SIGPIPE, SIG_IGN);
    if (s.dest[0] == '\0')
        return to_prn(check);
    if (cal_print_service(&s, check) != 0)
        return 1;
    printf("The %s was printed on %s.\n", check ? "specimen check" : "calibration page", s.dest);
    return 0;
}
