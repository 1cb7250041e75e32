// check_stock.h — the check stock of VELDRAN.STK: a sheet of one to four places, the stubs
// printed beside the check, the sheet's paper, and the reader of the file.
#pragma once

#include <cstddef>
#include <cstdint>

// The stock file in the current folder; optional, never written by the programs.
extern const char stock_name[]; // "VELDRAN.STK"

enum { STOCK_PLACES_MAX = 4, STOCK_STUBS_MAX = 32, STOCK_PROBLEM_SIZE = 160 };

enum stock_paper { STOCK_PAPER_NONE, STOCK_PAPER_LETTER, STOCK_PAPER_A4, STOCK_PAPER_LEGAL };

// What a stub prints: the check's own texts, and the balance after the check.
enum stub_field {
    STUB_NUMBER,
    STUB_DATE,
    STUB_PAYEE,
    STUB_AMOUNT,
    STUB_WORDS,
    STUB_MEMO,
    STUB_BALANCE,
};

// Rows of 1/12 inch, columns of 1/10 inch, from the top of the sheet.
struct stock_stub {
    enum stub_field field;
    uint16_t row, col;
};

// given is false when there is no VELDRAN.STK: every job is then the check's alone. Place
// n (1..places) begins first + (n - 1) * pitch rows below the top of the sheet.
struct check_stock {
    bool given;
    int places;
    uint16_t pitch, first;
    int stubs;
    struct stock_stub stub[STOCK_STUBS_MAX];
    enum stock_paper paper;
};

// Reads the stock file path into stock. True when it was read, or when there is no such
// file (stock->given false); false with the fault in problem ("VELDRAN.STK:3: ..."), stock
// then as it would be without a file.
bool read_stock(const char *path, struct check_stock *stock, char *problem, size_t size);

// The first row of place n of the sheet (1..places).
uint16_t stock_place_row(const struct check_stock *stock, int place);

// The name of a paper as the file and --paper write it ("letter"), or "" for none.
const char *stock_paper_name(enum stock_paper paper);
// The paper of a name, or STOCK_PAPER_NONE when it names none.
enum stock_paper stock_paper_of(const char *name);
// The paper a job on the stock is printed on, as --paper numbers them (0 letter, 1 A4,
// 2 legal): the stock's own, or asked (-1 when --paper was not given) when the stock names
// none. -1, with the problem, when asked names another paper than the stock.
int stock_paper_choose(const struct check_stock *stock, int asked, char *problem, size_t size);
// The rows of a paper, of 1/12 inch from row 0 (half an inch below its top edge) down.
int stock_paper_rows(enum stock_paper paper);
// PCL's page-size number of the paper (ESC & l # A).
int stock_paper_pcl(enum stock_paper paper);
