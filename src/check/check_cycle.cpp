// check_cycle.cpp — the check entry cycle: the beginning balance once, then one check per
// pass typed on the check face, field by field, and the questions that decide whether it
// is printed and whether another follows.
#include <cstdlib>
#include <cstring>

#include "check.h"
#include "convdoll.h"
#include "edit.h"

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
    textcolor(4);
    textbackground(15);
}

static void draw_screen(struct session *s)
{
    clrscr();
    title();
    _setcursortype(CURSOR_NORMAL);
    print_balance(s->balance);
    draw_check();
}

// The number shown is the default that Enter accepts; the next default is whatever
// number the typed text starts with, plus one, in 16 bits.
static void enter_number(struct session *s)
{
    message("ENTER CHECK NUMBER FOR RECORDS (PRESS ENTER TO ACCEPT NUMBER SHOWING)");
    field_colours();
    gotoxy(58, 2);
    cprintf("%d", s->number);
    gotoxy(58, 2);
    read_line(s->buffer, 8);
    if (s->buffer[0] == '\0')
        snprintf(s->check.number, sizeof s->check.number, "%d", s->number);
    else
        COPY(s->check.number, s->buffer);
    s->number = static_cast<int16_t>(atol(s->check.number) + 1);
    _setcursortype(CURSOR_SOLID);
}

// Month and day as typed, padded to ten characters, then the two-digit year as typed.
static void typed_date(struct session *s)
{
    cprintf("%8s, 19__", s->buffer);
    COPY(s->check.date, s->buffer);
    append_blanks(s->check.date, sizeof s->check.date, 10 - static_cast<int>(strlen(s->buffer)));
    message(" TYPE THE YEAR (EXAMPLE: 92 FOR 1992), THEN PRESS ENTER ");
    field_colours();
    gotoxy(65, 4);
    read_line(s->buffer, 2);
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
    message("TYPE MONTH & DAY (UP TO 8 CHARACTERS) OR PRESS ENTER FOR SYSTEM DATE ");
    field_colours();
    gotoxy(53, 4);
    read_line(s->buffer, 8);
    gotoxy(53, 4);
    if (s->buffer[0] != '\0')
        typed_date(s);
    else
        system_date(s);
}

static void enter_payee(struct session *s)
{
    message(" PLEASE ENTER PAYEE ");
    gotoxy(12, 7);
    field_colours();
    read_line(s->buffer, 34);
    COPY(s->check.payee, s->buffer);
}

// Asked again until it is accepted; a rejection leaves its message in the bar.
static void enter_amount(struct session *s)
{
    message(" PLEASE ENTER DOLLAR AMOUNT INCLUDING CENTS [Ex. 46.52] ");
    int result;
    do {
        gotoxy(58, 7);
        textcolor(0);
        textbackground(15);
        cprintf("_________");
        gotoxy(58, 7);
        textcolor(4);
        read_line(s->buffer, 9);
        COPY(s->check.dollars, s->buffer);
        result = change_dollars(s->buffer);
    } while (result != 0);
    s->dollars = decimal_value(s->check.dollars);
    COPY(s->check.amount, dollar_word);
}

// The amount line of the check face holds 55 characters; the check itself gets them all.
static void show_words(void)
{
    gotoxy(3, 9);
    field_colours();
    for (int i = 0; i < 55 && dollar_word[i] != '\0'; i++)
        cprintf("%c", dollar_word[i]);
}

static void enter_memo(struct session *s)
{
    message(" PLEASE ENTER \"For\" ITEM. (OPTIONAL) ");
    gotoxy(7, 12);
    field_colours();
    read_line(s->buffer, 25);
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

int enter_checks(struct session *s)
{
    s->balance = open_window(10, 12, 70, 15, 15, 4, 2, 0);
    for (;;) {
        enter_fields(s);

        message(" IS EVERYTHING CORRECT? [Press Y for Yes, N for No] ");
        _setcursortype(CURSOR_HIDDEN);
        int choice = getch();
        if (is_answer(choice, 'N'))
            continue;

        message(" DO YOU WANT TO PRINT THE CHECK? [Press Y for Yes, N for No] ");
        int choice1 = getch();
        if (is_answer(choice1, 'Y') && print_check(s) == 0)
            record_check(s);

        message(" DO YOU WANT TO PRINT ANOTHER CHECK? [Y/N] ");
        _setcursortype(CURSOR_HIDDEN);
        int choice2 = getch();
        if (is_answer(choice2, 'Y'))
            continue;

        message("DO YOU WANT TO PRINT A LIST OF CHECKS YOU HAVE JUST PRINTED [Y/N]?");
        int choice3 = getch();
        return choice3;
    }
}
