// check_screen.h — the main screen: the title banner, the check face with the table of
// its fields, the balance indicator, and the message bar with what it tells of a failure.
#pragma once

#include <cstdint>

#include "check_money.h"

// The fields typed on the check face, in the order the entry cycle takes them.
enum face_field_name {
    FIELD_NUMBER,
    FIELD_DATE, // month and day, or Enter for the system date
    FIELD_YEAR, // only after a typed month and day
    FIELD_PAYEE,
    FIELD_AMOUNT, // in figures
    FIELD_WORDS,  // the amount in words: shown, not typed
    FIELD_MEMO,
    FACE_FIELDS,
};

// One field of the check face: its place in the face's window, the characters the line
// editor takes there (for the words: the characters shown), the underscores of its rule
// that draw_check draws there (0: none), and the prompt that asks for it.
struct face_field {
    int x, y;
    int16_t width;
    int rule;
    const char *prompt;
};

extern const struct face_field face_fields[FACE_FIELDS];

int title(void);
int draw_check(void);
// A field's rule at its place, in the colours in force; the cursor stays after it.
void draw_rule(const struct face_field *field);
void print_balance(money_cents balance); // in cents
int message(const char *words);
// The amount in words of the last accepted amount, framed by asterisks.
extern char dollar_word[80];
// The amount's words (spell_dollars of convdoll.h); a text that is not accepted has its
// reason shown in the message bar. 0 when accepted (dollar_word rewritten), else 1.
int change_dollars(const char *dollars);

// What the user is told when the printer or the log fails: before, the reason for error
// (cut to fit) and after, on one row of the message bar.
int failure_message(const char *before, int error, const char *after);
int failure_text(const char *before, const char *reason, const char *after);
// Says the printer failed, for the reason given; true when the user asks for the job to
// be sent again.
bool ask_printer_retry(const char *reason);
// A job whose fate the print service could not tell: the user, who can look at the printer,
// says. 'P' when it printed, 'R' to print it again, 0 to give it up.
int ask_may_have_printed(const char *what, const char *reason);
