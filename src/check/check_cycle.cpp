// check_cycle.cpp — the check entry cycle: the beginning balance once, then one check per
// pass typed on the check face, field by field, and the questions that decide whether it
// is printed and whether another follows.
#include <cstdlib>
#include <cstring>

#include "check_cycle.h"
#include "check_keys.h"
#include "check_money.h"
#include "check_number.h"
#include "check_panel.h"
#include "check_print.h"
#include "check_record.h"
#include "check_screen.h"
#include "check_session.h"
#include "check_start.h"
#include "check_strings.h"
#include "edit.h"
#include "log_columns.h"

// Appends text to a field of the check, cut to the field's size.
static void append_field(char *field, size_t size, const char *text)
{
    size_t used = strnlen(field, size - 1);
    copy_field(field + used, size - used, text);
}

static void append_blanks(char *field, size_t size, int count)
{
    for (int i = 0; i < count; i++)
        append_field(field, size, " ");
}

#define COPY(field, text) copy_field(field, sizeof(field), text)
#define APPEND(field, text) append_field(field, sizeof(field), text)

static void field_colours(void)
{
    textcolor(RED);
    textbackground(WHITE);
}

static void draw_screen(struct session *s)
{
    clrscr();
    title();
    _setcursortype(CURSOR_NORMAL);
    print_balance(s->balance);
    draw_check();
}

static void go_to(enum face_field_name name) { gotoxy(face_fields[name].x, face_fields[name].y); }

// The field's prompt in the message bar, the typing colours and the cursor at the field.
static void ask(enum face_field_name name)
{
    message(face_fields[name].prompt);
    field_colours();
    go_to(name);
}

// Reads the field at its place into the buffer, as much as the field takes.
static void type_field(struct session *s, enum face_field_name name)
{
    go_to(name);
    read_line(s->buffer, face_fields[name].width);
}

// The number shown is the default that Enter accepts; the next default is whatever
// number the typed text starts with, plus one: letters offer 1, -5 offers -4, and
// 99999999 offers 1, since the log's eight places hold no more.
static void enter_number(struct session *s)
{
    ask(FIELD_NUMBER);
    cprintf("%ld", s->number);
    type_field(s, FIELD_NUMBER);
    if (s->buffer[0] == '\0')
        snprintf(s->check.number, sizeof s->check.number, "%ld", s->number);
    else
        COPY(s->check.number, s->buffer);
    s->number = number_after(strtol(s->check.number, nullptr, 10));
    _setcursortype(CURSOR_SOLID);
}

// A typed year of digits shows as the year that the register reads it as, so that the
// four digits on the screen are the year the check is booked for: 75 is 1975, 26 is 2026,
// and a single 5 is 2005, not "205_".
static void show_century(const char *year)
{
    size_t n = strspn(year, "0123456789");
    if (n == 0 || year[n] != '\0')
        return; // no year, or not one: the century of today stays
    gotoxy(face_fields[FIELD_YEAR].x - 2, face_fields[FIELD_YEAR].y);
    cprintf("%04d", log_year_of(atoi(year)));
}

// Month and day as typed, padded to ten characters, then the two-digit year as typed.
// The "__" after today's century is the year's place.
static void typed_date(struct session *s)
{
    cprintf("%8s, %02d__", s->buffer, d.da_year / 100);
    COPY(s->check.date, s->buffer);
    append_blanks(s->check.date, sizeof s->check.date, 10 - static_cast<int>(strlen(s->buffer)));
    ask(FIELD_YEAR);
    type_field(s, FIELD_YEAR);
    show_century(s->buffer);
    APPEND(s->check.date, s->buffer);
}

// Today's date: the month's name, the day, blanks up to ten characters, then the year in
// two digits, so that the year starts at the same printer column as a typed one and a
// check of 2026 carries 26, as the check's own "19__" field expects two digits.
static void system_date(struct session *s)
{
    cprintf("%s %d, %d    ", month_word, d.da_day, d.da_year);
    COPY(s->check.date, month_word);
    APPEND(s->check.date, " ");
    snprintf(s->temp, sizeof s->temp, "%d", d.da_day);
    APPEND(s->check.date, s->temp);
    append_blanks(s->check.date, sizeof s->check.date,
                  9 - static_cast<int>(strlen(month_word)) - static_cast<int>(strlen(s->temp)));
    snprintf(s->temp, sizeof s->temp, "%02d", d.da_year % 100);
    APPEND(s->check.date, s->temp);
}

static void enter_date(struct session *s)
{
    ask(FIELD_DATE);
    type_field(s, FIELD_DATE);
    go_to(FIELD_DATE);
    if (s->buffer[0] != '\0')
        typed_date(s);
    else
        system_date(s);
}

static void enter_payee(struct session *s)
{
    ask(FIELD_PAYEE);
    type_field(s, FIELD_PAYEE);
    COPY(s->check.payee, s->buffer);
}

// Asked again until it is accepted; a rejection leaves its message in the bar. Each try
// starts on a blank rule in the face's black.
static void enter_amount(struct session *s)
{
    message(face_fields[FIELD_AMOUNT].prompt);
    int result;
    do {
        textcolor(BLACK);
        textbackground(WHITE);
        draw_rule(&face_fields[FIELD_AMOUNT]);
        textcolor(RED);
        type_field(s, FIELD_AMOUNT);
        COPY(s->check.dollars, s->buffer);
        result = change_dollars(s->buffer);
    } while (result != 0);
    s->dollars = money_read(s->check.dollars); // exact: the text has two decimals
    COPY(s->check.amount, dollar_word);
}

// The amount line of the check face shows as much as its width; the check gets it all.
static void show_words(void)
{
    go_to(FIELD_WORDS);
    field_colours();
    for (int i = 0; i < face_fields[FIELD_WORDS].width && dollar_word[i] != '\0'; i++)
        cprintf("%c", dollar_word[i]);
}

static void enter_memo(struct session *s)
{
    ask(FIELD_MEMO);
    type_field(s, FIELD_MEMO);
    COPY(s->check.item, s->buffer);
}

static bool is_answer(int key, char letter) { return key == letter || key == letter + 'a' - 'A'; }

static void enter_fields(struct session *s)
{
    draw_screen(s);
    enter_number(s);
    enter_date(s);
    enter_payee(s);
    enter_amount(s);
    show_words();
    enter_memo(s);
}

// One of the cycle's questions in the message bar, with the cursor hidden: the key that
// answered it.
static int ask_yes_no(const char *question)
{
    message(question);
    _setcursortype(CURSOR_HIDDEN);
    return question_key();
}

int enter_checks(struct session *s)
{
    s->balance = open_window(10, 12, 70, 15, WHITE, RED, 2, 0);
    for (;;) {
        enter_fields(s);
        if (is_answer(ask_yes_no(" IS EVERYTHING CORRECT? [Press Y for Yes, N for No] "), 'N'))
            continue;
        if (is_answer(ask_yes_no(" DO YOU WANT TO PRINT THE CHECK? [Press Y for Yes, N for No] "),
                      'Y') &&
            print_check(s) == 0)
            record_check(s);
        if (is_answer(ask_yes_no(" DO YOU WANT TO PRINT ANOTHER CHECK? [Y/N] "), 'Y'))
            continue;
        return ask_yes_no("DO YOU WANT TO PRINT A LIST OF CHECKS YOU HAVE JUST PRINTED [Y/N]?");
    }
}
