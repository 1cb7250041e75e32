// console_model.h — the screen model: the truth of what the screen shows, and the
// operations on it. It knows no device: the public calls (console_calls.cpp) attach one
// and hand the model's work here.
#pragma once

#include <cstddef>

#include "console.h"

struct screen_model {
    screen_cell cells[SCREEN_HEIGHT][SCREEN_WIDTH]; // [row-1][column-1]
    int winleft, wintop, winright, winbottom;       // absolute, 1-based
    int curx, cury;                                 // window-relative, 1-based
    unsigned char attribute;
    int cursor_shape;
};

// The start state: blank light-grey-on-black screen, whole-screen window, normal cursor.
void model_reset(struct screen_model *m);

// As the public calls of the same names (console.h).
void model_window(struct screen_model *m, int left, int top, int right, int bottom);
void model_gotoxy(struct screen_model *m, int x, int y);
void model_clrscr(struct screen_model *m);
void model_textcolor(struct screen_model *m, int color);
void model_textbackground(struct screen_model *m, int color);
void model_textinfo(const struct screen_model *m, struct text_info *info);
void model_cursor_shape(struct screen_model *m, int shape);
int model_gettext(const struct screen_model *m, int left, int top, int right, int bottom,
                  void *buffer);
int model_puttext(struct screen_model *m, int left, int top, int right, int bottom,
                  const void *buffer);

// Writes text at the cursor as cprintf does: CR, LF and BS move the cursor, the rest
// wraps at the window's right column and scrolls it at its bottom. BEL writes nothing: the
// number of them met is returned, for the caller to ring.
int model_write(struct screen_model *m, const char *text, size_t length);
