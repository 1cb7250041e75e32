// check.h — the session driver and the screens of the check writer: start-up, the main
// screen, the pop-up panel, the check entry cycle, printing and the check log.
#pragma once

#include <cstdint>
#include <cstdio>

#include "console.h"

// One check: every field a NUL-terminated text.
struct form {
    char number[10];
    char date[20];
    char payee[50];
    char dollars[10]; // the amount in figures, as typed
    char amount[100]; // the amount in words
    char item[30];    // the memo
};

enum { MAX_CHECKS = 100 };

// The return address, three lines as read, each usually ending in a newline.
struct addr {
    char line1[42];
    char line2[42];
    char line3[42];
};

// Printer layout of the check stock, read from VELDRAN.CFG: rows of 1/12 inch,
// columns of 1/10 inch.
extern uint16_t date_row, date_col, pay_row, pay_col, num_row, num_col;
extern uint16_t eng_row, eng_col, memo_row, memo_col;
extern FILE *finput;

extern struct date d;
extern char month_word[7];
extern struct addr ret_address;

// The whole run; the program's main only calls it.
int check_main(void);

// Start-up.
int get_address(void);
int convert_month(int month);

// The main screen.
int title(void);
int draw_check(void);
void print_balance(float balance);
int message(const char *words);

// The pop-up panel.
float open_window(int left, int top, int right, int bottom, int tcolor, int bcolor, int message,
                  int flag3);
int print_check_message(void);
float print_balance_message(void);
