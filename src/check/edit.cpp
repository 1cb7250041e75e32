// edit.cpp — the single-line editor of the check face and of the balance panel (one key
// loop, two sets of colours), and delstring, the module's string routine.
#include "edit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console.h"

enum {
    FIRST_PRINTABLE = 32,
    TONE_HZ = 523,
    TONE_MS = 50,
    HOLDIT_CHARS = 80,
};

// The colours typed text is echoed in, and those of the "_" that a backspace leaves.
struct edit_colours {
    int text, background;
    int rub_text, rub_background;
};

// Red on the field's light grey; the "_" is the black of the check face's placeholders.
static const edit_colours check_face_colours = {RED, WHITE, BLACK, WHITE};
// White on the panel's red, the "_" included: the balance field has no placeholder.
static const edit_colours panel_colours = {WHITE, RED, WHITE, RED};

static void cursor_left(void) { gotoxy(wherex() - 1, wherey()); }

static void rub_out(const edit_colours &colours)
{
    cursor_left();
    textcolor(colours.rub_text);
    textbackground(colours.rub_background);
    cprintf("%c", '_');
    cursor_left();
}

static void beep(void)
{
    sound(TONE_HZ);
    delay(TONE_MS);
    nosound();
}

// The caller's array holds indices 0 to n; a write anywhere else is dropped. Only a
// negative n (no room at all) ever reaches the check.
static void put(char *buffer, int16_t n, int16_t index, char c)
{
    if (index >= 0 && index <= n)
        buffer[index] = c;
}

static int16_t edit_field(char *buffer, int16_t n, const edit_colours &colours)
{
    int16_t i = 0;
    unsigned char character;
    do {
        // Every key starts in the typing colours, so a backspace's colours never carry over.
        textcolor(colours.text);
        textbackground(colours.background);
        character = static_cast<unsigned char>(getch());
        if (character == KEY_ESCAPE) {
            fcloseall(); // ESC leaves the whole program: what was typed is dropped
            leave_for_shell(0);
        } else if (character == KEY_ENTER || character >= FIRST_PRINTABLE) {
            cprintf("%c", character);
            put(buffer, n, i, static_cast<char>(character));
            i++;
        } else if (character == KEY_BACKSPACE) {
            if (i == 0) {
                beep();
            } else {
                rub_out(colours);
                i--;
            }
        } else if (character == KEY_SCAN_PREFIX) {
            // Arrows, function keys and the like: their second byte is no character. A
            // character that the field cannot hold rings, so the user types another.
            if (getch() == KEY_NOT_IN_CP437)
                beep();
        }
    } while (character != KEY_ENTER && i <= n);
    // Over the Enter, or over the character that took the count past the limit.
    put(buffer, n, static_cast<int16_t>(i - 1), '\0');
    return 0;
}

int16_t read_line(char *buffer, int16_t n) { return edit_field(buffer, n, check_face_colours); }

int16_t read_balance(char *buffer, int16_t n) { return edit_field(buffer, n, panel_colours); }

// Appends at most count characters of from to holdit, never past its 80 characters.
static void hold(char *holdit, const char *from, size_t count)
{
    size_t room = HOLDIT_CHARS - strlen(holdit);
    strncat(holdit, from, std::min(count, room));
}

// Out of range, the removed part is clipped to the string: a start past its end removes
// nothing, a range running past its end removes up to the end, and a negative position
// or count removes nothing. A result longer than 80 characters keeps its first 80. The
// result is never longer than the string, so it always fits back where the string was.
int16_t delstring(char *string, int16_t pos, int16_t max)
{
    char holdit[HOLDIT_CHARS + 1] = "";
    size_t length = strlen(string);
    size_t head = length; // characters kept before the removed part
    size_t tail = length; // index the kept text resumes at
    if (pos == 0) {
        head = 0;
        tail = 1;
    } else if (pos > 0) {
        head = static_cast<size_t>(pos - 1);
        tail = head + static_cast<size_t>(std::max<int16_t>(max, 0));
    }
    head = std::min(head, length);
    tail = std::clamp(tail, head, length);
    hold(holdit, string, head);
    hold(holdit, string + tail, length - tail);
    memcpy(string, holdit, strlen(holdit) + 1);
    return 0;
}
