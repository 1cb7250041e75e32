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

// What the run keeps from its first key to its last; check_main owns the one instance.
struct session {
    float balance;         // running account balance
    float sub_total;       // sum of the checks printed in this run
    float dollars;         // amount of the check being entered
    int16_t number;        // check number offered as the default
    int16_t check_counter; // checks printed in this run
    struct form check;     // the check being entered
    struct form multichecks[MAX_CHECKS];
    char buffer[100]; // the field being typed
    char temp[10];    // decimal text while the date is composed
};

// Copies a text into a field of size bytes, cut to fit, always NUL-terminated.
void copy_field(char *field, size_t size, const char *text);

// The whole run; the program's main only calls it.
int check_main(void);

// Reads VELDRAN.CFG (or prints the not-configured notice and exits 0), prepares the
// screen, the date and the return address, and draws the check face.
void start_up(void);

// Reads the ten layout values from VELDRAN.CFG; without the file, prints the
// not-configured notice and exits 0. Returns 0.
int read_config(void);

// The beginning balance, then check after check until the user wants no other;
// returns the key that answered whether to print the list of checks.
int enter_checks(struct session *s);

// Books, asks for the check to be loaded and prints it; 0 when the job reached the
// printer, 1 when the user cancelled after a printer failure (booking undone).
int print_check(struct session *s);

// Keeps a printed check in the session list and appends it to CHECK.LOG.
void record_check(struct session *s);

// What the user is told when the printer or the log fails: before, the reason for error
// (cut to fit) and after, on one row of the message bar.
int failure_message(const char *before, int error, const char *after);
// Around every printer job. The start first deals with what an earlier job that failed
// left on the printer: a check job (placed: every command an absolute position) is sent
// again onto its fragment after the normal pitch; any other job, or one after a cancelled
// fragment, comes after a reset that ends the fragment's page. False when even that
// fails. The end gives 0, or the errno of the failure (EIO if none).
bool printer_begin(bool placed);
int printer_end(bool failed);
// Says the printer failed; 1 when the user asks for the job to be sent again. On a cancel
// the fragment of the job, if any, is ended at once.
int printer_retry(int error);
// Sends the reset that a fragment still needs, without waiting long for the printer; if
// it cannot go, the next job begins with it.
void printer_settle(void);
// The commands of one check's job to stdprn, in the order the printer needs them, at the
// positions of VELDRAN.CFG; it stops at the first write that fails and returns true then.
bool write_check_job(const struct form *c);

// Prints the list when asked for, resets the screen and shows the closing screen.
void end_run(struct session *s, int list_wanted);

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
