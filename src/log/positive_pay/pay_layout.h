// pay_layout.h — a bank's Positive Pay layout: its records fixed-width or delimited, the
// fields of each in order with their width, fill and alignment, its date forms, its amount
// with a point or in implied cents, the codes of an issue and a void, the date a void
// carries, the characters a payee may hold, and header and trailer records that carry the
// day the file is made, the count, the total and the sum of the check numbers.
#pragma once

#include <cstdio>
#include <vector>

enum pay_value {
    PAY_ACCOUNT,
    PAY_FLAG,
    PAY_NUMBER,
    PAY_DATE,
    PAY_VOID_DATE, // the void's date on a void record, blanks on an issue
    PAY_AMOUNT,
    PAY_PAYEE,
    PAY_BLANK,
    PAY_TEXT,
    PAY_COUNT,   // the check records that the totals take
    PAY_TOTAL,   // their amounts
    PAY_NUMBERS, // the sum of their check numbers
    PAY_RECORDS, // every record of the file, header and trailer records too
    PAY_VALUES
};

// The date that a void record carries.
enum pay_void_day {
    PAY_DAY_VOIDED, // the day CHECK.VOID gives
    PAY_DAY_CHECK,  // the check's own date
    PAY_DAY_TODAY,  // the day the file is made
};

enum { PAY_SUMMARY_RECORDS = 9 }; // header and trailer records each, at most

struct pay_field {
    enum pay_value value;
    int width;     // 0: as long as the value (delimited records only); a delimited field
                   // is never padded, its width is the most it may hold
    bool zero;     // filled with zeros, else blanks (fixed records)
    bool right;    // aligned to the right, else the left (fixed records)
    char text[32]; // of PAY_TEXT
};

struct pay_layout {
    bool fixed = false;
    char delimiter = ',';
    char date_form[16] = "MM/DD/YYYY";
    char file_date_form[16] = ""; // of the header and trailer; "": date_form
    bool cents = false;           // the amount in implied cents, else with a point
    char issue_flag[8] = "I", void_flag[8] = "V";
    bool payee_upper = true; // upper-case ASCII, accents taken off
    bool totals_all = false; // the header's and trailer's count and totals take voids too
    enum pay_void_day void_day = PAY_DAY_VOIDED;
    std::vector<pay_field> fields;
    // The header records and the trailer records, each in order; an empty one is none.
    std::vector<pay_field> header[PAY_SUMMARY_RECORDS], trailer[PAY_SUMMARY_RECORDS];
};

// The layout that --layout does not name: delimited, I or V, account, number, date, amount
// and payee (share/veldran/positive-pay/delimited.layout).
extern const char default_layout[];

// Reads a layout's text; false after telling on err the line that is wrong, named by name.
bool layout_read(const char *text, const char *name, struct pay_layout *layout, FILE *err);

// True when a record of the layout shows whether it is an issue or a void.
bool layout_tells_voids(const struct pay_layout *layout);

// True when the layout has a field of this value in any record.
bool layout_has(const struct pay_layout *layout, enum pay_value value);
