// check_layout.h — the printer layout of the check stock: the ten positions of
// VELDRAN.CFG, their names in the file's order, and the reader of the file.
#pragma once

#include <cstdint>

// The configuration file in the current folder.
extern const char config_name[]; // "VELDRAN.CFG"

// Rows of 1/12 inch, columns of 1/10 inch. num_row is read and kept, never sent: the
// figures print on the payee's row.
struct check_layout {
    uint16_t date_row, date_col;
    uint16_t pay_row, pay_col;
    uint16_t num_row, num_col;
    uint16_t eng_row, eng_col;
    uint16_t memo_row, memo_col;
};

enum { LAYOUT_VALUES = 10 };

// The positions in the order VELDRAN.CFG has them, each with its member's name.
struct layout_position {
    const char *name;
    uint16_t check_layout::*member;
};
extern const struct layout_position layout_positions[LAYOUT_VALUES];

// Reads the layout values of VELDRAN.CFG into layout: 0, or the errno that says why the
// file cannot be read (EISDIR for a folder, EINVAL for a pipe or a device), layout as it
// was. What a program does without its layout is its own business.
int read_config(struct check_layout *layout);
