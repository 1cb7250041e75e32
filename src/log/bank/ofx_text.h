// ofx_text.h — an OFX file's own text, read beside libofx for what the library turns or
// cuts: each date as the bank wrote it (its day in its own offset), each check number
// whole, each amount in its figures (read to the cent exactly), each statement with its kind
// and account, and the shapes that are refused before the library is given the file
// (nesting too deep, a field too long).
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

enum ofx_kind { OFX_TEXT_BANK, OFX_TEXT_CARD, OFX_TEXT_INVESTMENT };

struct ofx_statement_text {
    enum ofx_kind kind;
    std::string account;    // ACCTID of its BANKACCTFROM, CCACCTFROM or INVACCTFROM
    std::string start, end; // DTSTART and DTEND as written; empty: none
};

struct ofx_transaction_text {
    int statement;                                // in statements, -1 outside any
    std::string id, posted, check_number, amount; // FITID, DTPOSTED, CHECKNUM, TRNAMT
    long line;
    size_t begin, end; // its text in the file, <STMTTRN> to </STMTTRN>
    bool taken = false;
};

struct ofx_text {
    std::vector<ofx_statement_text> statements;
    std::vector<ofx_transaction_text> transactions;
    // Each transaction by ofx_key of its account and FITID, in the file's order.
    std::unordered_map<std::string, std::vector<int>> by_key;
    std::unordered_map<std::string, std::vector<int>> by_id; // by the FITID alone
    bool windows_1252 = false; // an XML file whose declaration names windows-1252
};

enum { OFX_DEPTH_MAX = 64, OFX_FIELD_MAX = 64 * 1024 };

// Reads the text; false with what is wrong (and on which line) in problem.
bool ofx_text_read(const char *data, size_t size, struct ofx_text *text, char *problem,
                   size_t problem_size);

// The key of a transaction, with the account and the FITID cut where libofx cuts them.
std::string ofx_key(const char *account, const char *id);
