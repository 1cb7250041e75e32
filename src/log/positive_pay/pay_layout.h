// pay_layout.h — a bank's Positive Pay layout: its records fixed-width or delimited, the
// fields of each in order with their width, fill and alignment, its date form, its amount
// with a point or in implied cents, its issue and void flags, the characters a payee may
// hold, and an optional header and trailer that carry the count and the total.
#pragma once

#include <cstdio>
#include <vector>

enum pay_value {
    PAY_ACCOUNT,
    PAY_FLAG,
    PAY_NUMBER,
    PAY_DATE,
    PAY_AMOUNT,
    PAY_PAYEE,
    PAY_BLANK,
    PAY_TEXT,
    PAY_COUNT,
    PAY_TOTAL,
    PAY_VALUES
};

struct pay_field {
    enum pay_value value;
    int width;     // 0: as long as the value (delimited records only)
    bool zero;     // filled with zeros, else blanks
    bool right;    // aligned to the right, else the left
    char text[32]; // of PAY_TEXT
};

struct pay_layout {
    bool fixed = false;
    char delimiter = ',';
    char date_form[16] = "MM/DD/YYYY";
    bool cents = false; // the amount in implied cents, else with a point
    char issue_flag[8] = "I", void_flag[8] = "V";
    bool payee_upper = true; // upper-case ASCII, accents taken off
    bool totals_all = false; // the header's and trailer's count and total take voids too
    std::vector<pay_field> fields, header, trailer;
};

// The layout that --layout does not name: delimited, I or V, account, number, date, amount
// and payee (share/veldran/positive-pay/delimited.layout).
extern const char default_layout[];

// Reads a layout's text; false after telling on err the line that is wrong, named by name.
bool layout_read(const char *text, const char *name, struct pay_layout *layout, FILE *err);
