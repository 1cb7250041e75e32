// check_screen.cpp — the main screen: the title banner, the check face and its fields, the
// balance indicator, and the message bar with the failures it tells of: the printer's, with
// the question whether to send the job again, and the log's.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "check_keys.h"
#include "check_money.h"
#include "check_screen.h"
#include "check_start.h"
#include "console.h"
#include "convdoll.h"

// One row per field, in the order of face_field_name.
// clang-format off
const struct face_field face_fields[FACE_FIELDS] = {
    // x,  y, width, rule, prompt
    {58,  2,  8,  9, "ENTER CHECK NUMBER FOR RECORDS (PRESS ENTER TO ACCEPT NUMBER SHOWING)"},
    {53,  4,  8,  8, "TYPE MONTH & DAY (UP TO 8 CHARACTERS) OR PRESS ENTER FOR SYSTEM DATE "},
    {65,  4,  2,  0, " TYPE THE YEAR (EXAMPLE: 92 FOR 1992), THEN PRESS ENTER "},
    {12,  7, 34, 34, " PLEASE ENTER PAYEE "},
    {58,  7,  9,  9, " PLEASE ENTER DOLLAR AMOUNT INCLUDING CENTS [Ex. 46.52] "},
    { 3,  9, 55, 57, ""},
    { 7, 12, 25, 23, " PLEASE ENTER \"For\" ITEM. (OPTIONAL) "},
};

// The printed words of the face between the fields' rules, each with the blanks that
// part it from the next rule, and the signature line.
static const struct {
    int x, y;
    const char *text;
} face_labels[] = {
    { 3,  6, "Pay to the"},
    { 3,  7, "Order of "},
    {46,  7, "          $ "},
    {60,  9, "DOLLARS"},
    { 3, 12, "For "},
    {30, 12, "       ______________________________"},
};
// clang-format on

// The name in block letters, code page 437, 45 characters a row:
//   ╥   ╥ ╓──── ╥     ╥───╖ ╓───╖ ╓───╖ ╥╖  ╥
//   ╙╖ ╓╜ ╟──   ║     ║   ║ ╟──╥╜ ╟───╢ ║╙─╖║
//    ╙─╜  ╙──── ╙──── ╨───╜ ╨  ╙─ ╨   ╨ ╨  ╙╜
static const char banner_1[] = "  \xD2   \xD2 \xD6\xC4\xC4\xC4\xC4 \xD2     \xD2\xC4\xC4\xC4\xB7 "
                               "\xD6\xC4\xC4\xC4\xB7 \xD6\xC4\xC4\xC4\xB7 \xD2\xB7  \xD2  ";
static const char banner_2[] = "  \xD3\xB7 \xD6\xBD \xC7\xC4\xC4   \xBA     \xBA   \xBA "
                               "\xC7\xC4\xC4\xD2\xBD \xC7\xC4\xC4\xC4\xB6 \xBA\xD3\xC4\xB7\xBA  ";
static const char banner_3[] =
    "   \xD3\xC4\xBD  \xD3\xC4\xC4\xC4\xC4 \xD3\xC4\xC4\xC4\xC4 \xD0\xC4\xC4\xC4\xBD "
    "\xD0  \xD3\xC4 \xD0   \xD0 \xD0  \xD3\xBD  ";
static_assert(sizeof banner_1 == 46 && sizeof banner_2 == 46 && sizeof banner_3 == 46);

int title(void)
{
    window(15, 2, 65, 5);
    textcolor(YELLOW);
    textbackground(BLUE);
    clrscr();
    gotoxy(4, 1);
    cprintf("%s", banner_1);
    gotoxy(4, 2);
    cprintf("%s", banner_2);
    gotoxy(4, 3);
    cprintf("%s", banner_3);
    textcolor(LIGHT_GREY);
    gotoxy(4, 4);
    cprintf("Version 2.1             Press ESCAPE to exit.");
    return 0;
}

// Clears the face's area in blue, then its shadow in black, then the face: what stays of
// the first two is the shadow and one blue cell under the face's lower left corner.
static void draw_face(void)
{
    window(6, 7, 75, 19);
    textbackground(BLUE);
    clrscr();
    window(7, 7, 75, 19);
    textbackground(BLACK);
    clrscr();
    window(6, 6, 74, 18);
    textbackground(WHITE);
    clrscr();
    textcolor(BLACK);
}

void draw_rule(const struct face_field *field)
{
    char rule[SCREEN_WIDTH + 1];
    int n = std::clamp(field->rule, 0, int{SCREEN_WIDTH});
    memset(rule, '_', static_cast<size_t>(n));
    rule[n] = '\0';
    gotoxy(field->x, field->y);
    cprintf("%s", rule);
}

// The rules first, the date's with the year after it, then the words around them: the
// cursor stays after the signature line.
int draw_check(void)
{
    draw_face();
    gotoxy(3, 2);
    cprintf("%s", ret_address.line1);
    gotoxy(3, 3);
    cprintf("%s", ret_address.line2);
    gotoxy(3, 4);
    cprintf("%s", ret_address.line3);
    for (int i = 0; i < FACE_FIELDS; i++) {
        if (face_fields[i].rule > 0)
            draw_rule(&face_fields[i]);
        if (i == FIELD_DATE)
            cprintf("  %d", d.da_year);
    }
    for (const auto &label : face_labels) {
        gotoxy(label.x, label.y);
        cprintf("%s", label.text);
    }
    return 0;
}

// The window is not cleared, so a shorter text leaves the end of the longer one behind.
// An overdrawn balance shows its minus sign, a balance of nothing none.
void print_balance(money_cents balance)
{
    struct text_info t_info;
    gettextinfo(&t_info);
    window(32, 20, 52, 21);
    textcolor(BLACK);
    textbackground(LIGHT_GREY);
    char amount[32];
    money_text(balance, amount, sizeof amount);
    cprintf(" Balance: $%s ", amount);
    textattr(t_info.attribute);
    window(t_info.winleft, t_info.wintop, t_info.winright, t_info.winbottom);
}

int message(const char *words)
{
    window(6, 22, 76, 24); // the bar's shadow
    textbackground(BLACK);
    clrscr();
    window(5, 21, 75, 23);
    textcolor(YELLOW);
    textbackground(RED);
    clrscr();
    int n = static_cast<int>(strlen(words));
    gotoxy(36 - n / 2, 2); // ignored for texts too long to centre: they start top left
    cprintf("%s", words);
    window(6, 6, 74, 19);
    return 0;
}

char dollar_word[80];

int change_dollars(const char *dollars)
{
    const char *fault = spell_dollars(dollars, dollar_word, sizeof dollar_word);
    if (fault == nullptr)
        return 0;
    message(fault);
    return 1;
}

enum {
    BAR_WIDTH = 71, // columns of the message bar
    BAR_ROWS = 3,
    BAR_TEXT = BAR_WIDTH - 2, // a row's words, with a blank at either end
};

// Lays text out on the bar's rows, broken between words, each row centred; false when the
// bar has too few rows for it.
static bool lay_out(const char *text, char *out, size_t size)
{
    char rows[BAR_ROWS][BAR_WIDTH + 1];
    int count = 0;
    for (const char *p = text;;) {
        while (*p == ' ')
            p++;
        if (*p == '\0')
            break;
        if (count == BAR_ROWS)
            return false;
        int n = static_cast<int>(strlen(p));
        if (n > BAR_TEXT) {
            n = BAR_TEXT;
            while (n > 0 && p[n] != ' ')
                n--;
            if (n == 0)
                n = BAR_TEXT;
        }
        snprintf(rows[count++], sizeof rows[0], "%.*s", n, p);
        p += n;
    }
    size_t used = 0;
    out[0] = '\0';
    for (int i = 0; i < count && used < size; i++) {
        int n = static_cast<int>(strlen(rows[i]));
        while (n > 0 && rows[i][n - 1] == ' ')
            rows[i][--n] = '\0';
        int left = (BAR_WIDTH - n) / 2, right = i + 1 < count ? BAR_WIDTH - n - left : 0;
        used += static_cast<size_t>(
            snprintf(out + used, size - used, "%*s%s%*s", left, "", rows[i], right, ""));
    }
    return true;
}

// Shows before + the reason + after in the message bar: on its middle row when it fits
// there, else over its rows, broken between words. A reason too long for all the rows is
// cut at a word and marked with "...".
int failure_text(const char *before, const char *reason, const char *after)
{
    char text[BAR_ROWS * BAR_WIDTH + 1];
    snprintf(text, sizeof text, "%s%s%s", before, reason, after);
    if (strlen(text) <= BAR_WIDTH) {
        message(text);
        return 0;
    }
    char rows[BAR_ROWS * BAR_WIDTH + 1];
    for (int n = static_cast<int>(strlen(reason)); !lay_out(text, rows, sizeof rows) && n > 0;) {
        n--;
        while (n > 0 && reason[n] != ' ')
            n--;
        snprintf(text, sizeof text, "%s%.*s...%s", before, n, reason, after);
    }
    message(rows);
    return 0;
}

int failure_message(const char *before, int error, const char *after)
{
    return failure_text(before, strerror(error), after);
}

bool ask_printer_retry(const char *reason)
{
    failure_text(" PRINTER NOT READY (", reason, "). R = RETRY, OTHER KEY = CANCEL ");
    _setcursortype(CURSOR_HIDDEN);
    int key = question_key();
    return key == 'R' || key == 'r';
}

int ask_may_have_printed(const char *what, const char *reason)
{
    char before[80];
    snprintf(before, sizeof before,
             " %s MAY HAVE PRINTED: P = IT PRINTED, R = PRINT AGAIN, OTHER = CANCEL (", what);
    failure_text(before, reason, ") ");
    _setcursortype(CURSOR_HIDDEN);
    int key = getch();
    if (key == 'P' || key == 'p')
        return 'P';
    return key == 'R' || key == 'r' ? 'R' : 0;
}
