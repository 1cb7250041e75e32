// log_test_pay.cpp — Positive Pay over one small log and its voids (pay/): each shipped
// layout and three banks' layouts byte by byte, and each file read back by the bank's own
// columns into the records meant; one small layout per setting; the layouts refused and
// the values that do not fit, with nothing written; numbers that come twice; payees made
// upper-case ASCII.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "log_test_lines.h"
#include "log_test_runs.h"
#include "log_today.h"
#include "pay_layout.h"
#include "pay_records.h"
#include "test_files.h"

namespace {

// These paths are used again after SetUp has changed the current folder, so they must not be
// relative ones.
const std::string fixtures = VELDRAN_PAY_FIXTURES;
const std::string shipped = std::string(VELDRAN_SHARE) + "/positive-pay/";

// Each test in a folder of its own with the fixture's CHECK.LOG (checks 1001 to 1005 of
// December 2026) and CHECK.VOID (1005 voided on the 7th, the spoiled blank 1010 on the
// 8th), on 2026-12-09.
class PositivePay : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the X's, so the name has to be an array that
        // can be changed, not a literal.
        char name[] = "/tmp/veldran-pay-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        // The old folder is noted before the change below, since TearDown has to go back to it.
        home = std::filesystem::current_path();
        for (const char *file : {"CHECK.LOG", "CHECK.VOID"})
            std::filesystem::copy_file(fixtures + "/" + file, folder / file);
        // The runs name CHECK.LOG and TEST.LAYOUT without a path, so they work only from inside
        // this folder.
        std::filesystem::current_path(folder);
        const log_day today{2026, 12, 9};
        // With the day fixed, a file-date and a void-date of today come out the same on whatever
        // day the tests run: 20261209 and 120926.
        log_today_set(&today);
    }
    void TearDown() override
    {
        // The fixed day is taken back so that it does not reach later tests, and the folder is
        // left before it is removed, because current_path() in the next SetUp would fail in a
        // deleted one.
        log_today_set(nullptr);
        std::filesystem::current_path(home);
        std::filesystem::remove_all(folder);
    }
    // Runs the program over CHECK.LOG with an account number; an empty layout leaves --layout out,
    // so that the default one is used, and further options go before the log's name.
    static result pay(const std::string &layout, std::vector<std::string> more = {})
    {
        std::vector<std::string> args = {"--positive-pay", "--bank-account", "123456789"};
        if (!layout.empty())
            args.insert(args.end(), {"--layout", layout});
        args.insert(args.end(), more.begin(), more.end());
        args.push_back("CHECK.LOG");
        return run(args, "", false);
    }
    static result pay_text(const std::string &layout, std::vector<std::string> more = {})
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the run below reads it.
        std::ofstream("TEST.LAYOUT", std::ios::binary) << layout;
        return pay("TEST.LAYOUT", more);
    }
    std::filesystem::path folder, home;
};

// A record as a bank reads it back; a day of year 0 is one the layout does not carry.
struct record {
    bool is_void;
    // Kept as text because layouts may fill it with zeros; expect_meant compares the numbers by
    // value.
    std::string number;
    log_day issued, voided;
    money_cents cents;
    std::string payee;
};

// The records meant: an issue for each check, and a void for 1005 (with its check's
// amount and payee) and for the spoiled blank 1010 (none).
const std::vector<record> meant = {
    {false, "1001", {2026, 12, 1}, {}, 4652, "ACME HARDWARE"},
    {false, "1002", {2026, 12, 2}, {}, 123456, "CAFE MULLER SOHNE"},
    {false, "1003", {2026, 12, 3}, {}, 1000, "SAY HI INC"},
    {false, "1004", {2026, 12, 4}, {}, 8910, "NORTHERN COUNTIES GAS AND ELECTRIC CO"},
    {false, "1005", {2026, 12, 5}, {}, 25000, "CITY WATER"},
    {true, "1005", {2026, 12, 5}, {2026, 12, 7}, 25000, "CITY WATER"},
    {true, "1010", {2026, 12, 8}, {2026, 12, 8}, 0, ""},
};

std::vector<std::string> lines_of(const std::string &file)
{
    std::vector<std::string> lines;
    size_t at = 0;
    // Only the pair CR LF ends a record. In a file of a, CR LF, b, CR LF the search finds 1 and
    // then 4, and leaves at on 6, the size; a last record without its end would leave at short of
    // it.
    for (size_t end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(file.substr(at, end - at));
    EXPECT_EQ(at, file.size()) << "every record ends with CR LF";
    return lines;
}

// A delimited record as RFC 4180 reads it.
std::vector<std::string> csv_fields(const std::string &line, char delimiter = ',')
{
    // One field is there from the start, so a delimiter at the end of a line still gives a last,
    // empty field. The void of the spoiled blank ends that way, its payee being empty, and still
    // counts six fields.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        // Two quotes inside a quoted field stand for one, and the second is skipped. This has to
        // be asked before the plain quote below, which would otherwise close the field and open it
        // again, losing the quote.
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields.back() += '"', i++;
        else if (c == '"')
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Columns from 1, as a bank's layout counts them.
std::string columns(const std::string &line, size_t from, size_t to)
{
    // Both ends are included, so 2 to 4 of ABCDE is BCD. A line that is too short gives an empty
    // string, which fails the comparison made with it instead of making substr throw.
    return line.size() >= to ? line.substr(from - 1, to - from + 1) : "";
}

// The place counts from 0 here, unlike in columns(). Text that does not start with figures makes
// stoi throw, which fails the test.
int figures(const std::string &text, size_t at, size_t n) { return stoi(text.substr(at, n)); }

// The figures are put into the order of log_day, which is year, month, day: 120526 becomes 2026,
// 12, 5. Two figures of a year are taken as of this century.
log_day mmddyy(const std::string &t)
{
    return {2000 + figures(t, 4, 2), figures(t, 0, 2), figures(t, 2, 2)};
}
log_day mmddyyyy(const std::string &t)
{
    return {figures(t, 4, 4), figures(t, 0, 2), figures(t, 2, 2)};
}
log_day yyyymmdd(const std::string &t)
{
    return {figures(t, 0, 4), figures(t, 4, 2), figures(t, 6, 2)};
}
// The places 0, 3 and 6 step over the slashes of 12/05/2026.
log_day slashed(const std::string &t)
{
    return {figures(t, 6, 4), figures(t, 0, 2), figures(t, 3, 2)};
}
// Reads 1234.56 as 1234 * 100 + 56 = 123456 cents, and so counts on exactly two figures after the
// point.
money_cents pointed(const std::string &t)
{
    return std::stoll(t.substr(0, t.find('.'))) * 100 + std::stoll(t.substr(t.find('.') + 1));
}
// Text of blanks alone finds no last character; npos + 1 wraps round to 0 and the result is empty,
// as the payee of the spoiled blank needs.
std::string trimmed(const std::string &t) { return t.substr(0, t.find_last_not_of(' ') + 1); }

// Each bank's reading of its own layout, as its documentation gives the columns.
using reader = std::function<std::vector<record>(const std::vector<std::string> &)>;

// The one date column means the check's date on an issue and the day of voiding on a void. The
// other day stays at year 0, which tells expect_meant that a void did not carry it.
std::vector<record> read_delimited(const std::vector<std::string> &lines)
{
    std::vector<record> rs;
    for (const std::string &line : lines) {
        auto f = csv_fields(line); // I or V, account, number, MM/DD/YYYY, amount, payee
        EXPECT_TRUE(f.size() == 6 && f[1] == "123456789" && (f[0] == "I" || f[0] == "V")) << line;
        bool v = f[0] == "V";
        rs.push_back({v, f[2], v ? log_day{} : slashed(f[3]), v ? slashed(f[3]) : log_day{},
                      pointed(f[4]), f[5]});
    }
    return rs;
}

// Columns: account 1-12 filled with zeros, type 13 (2 for a void, blank for an issue), number
// 16-25, cents 26-37, date 38-45 and payee 47-100. The columns between them have to be blank.
std::vector<record> read_fixed100(const std::vector<std::string> &lines)
{
    std::vector<record> rs;
    for (const std::string &l : lines) {
        EXPECT_TRUE(l.size() == 100 && columns(l, 1, 12) == "000123456789" &&
                    columns(l, 14, 15) == "  " && columns(l, 46, 46) == " ")
            << l;
        bool v = columns(l, 13, 13) == "2";
        EXPECT_TRUE(v || columns(l, 13, 13) == " ") << l;
        log_day day = yyyymmdd(columns(l, 38, 45));
        // stoll reads in base 10 unless told otherwise, so the zeros that fill the amount do not
        // turn it into an octal number.
        rs.push_back({v, columns(l, 16, 25), v ? log_day{} : day, v ? day : log_day{},
                      std::stoll(columns(l, 26, 37)), trimmed(columns(l, 47, 100))});
    }
    return rs;
}

// Here the amount comes before the date, the year has two figures and a void is marked C, so the
// fields are picked in another order than in read_delimited.
std::vector<record> read_bank_delimited(const std::vector<std::string> &lines)
{
    std::vector<record> rs;
    for (const std::string &line : lines) {
        auto f = csv_fields(line); // account, number, amount, MMDDYY, payee, I or C
        EXPECT_TRUE(f.size() == 6 && f[0] == "123456789" && (f[5] == "I" || f[5] == "C")) << line;
        bool v = f[5] == "C";
        rs.push_back({v, f[1], v ? log_day{} : mmddyy(f[3]), v ? mmddyy(f[3]) : log_day{},
                      pointed(f[2]), f[4]});
    }
    return rs;
}

// Columns: account 1-10, number 11-20, cents 21-30, check's date 31-38, payee 39-70, then V and
// the void date in 71-79 on a void alone.
std::vector<record> read_bank_fixed79(const std::vector<std::string> &lines)
{
    std::vector<record> rs;
    for (const std::string &l : lines) {
        EXPECT_TRUE(l.size() == 79 && columns(l, 1, 10) == "0123456789") << l;
        bool v = columns(l, 71, 71) == "V";
        EXPECT_TRUE(v || columns(l, 71, 79) == std::string(9, ' ')) << "an issue: no void date";
        // This layout has a column for either date, so a void brings the check's own date too and
        // both are compared with the records meant.
        rs.push_back({v, columns(l, 11, 20), mmddyyyy(columns(l, 31, 38)),
                      v ? mmddyyyy(columns(l, 72, 79)) : log_day{}, std::stoll(columns(l, 21, 30)),
                      trimmed(columns(l, 39, 70))});
    }
    return rs;
}

// The header and the two trailer records checked against the check records between them.
std::vector<record> read_bank_trailer(const std::vector<std::string> &lines)
{
    std::vector<record> rs;
    // An ASSERT cannot stand in a function that returns a value, so the count is tested a second
    // time: with fewer than three lines the trailers looked up from the end would not exist.
    EXPECT_GE(lines.size(), 3u);
    if (lines.size() < 3)
        return rs;
    // The header is H, ten figures of account, the file's date and 21 blanks: 1 + 10 + 8 + 21 =
    // 40, as long as the other records.
    EXPECT_EQ(lines[0], "H0123456789" + std::string("20261209") + std::string(21, ' '));
    money_cents total = 0;
    long numbers = 0;
    // The header and the last two lines are left out. Of 10 lines, k runs from 1 to 7, the seven
    // records meant.
    for (size_t k = 1; k + 2 < lines.size(); k++) {
        const std::string &l = lines[k];
        EXPECT_TRUE(l.size() == 40 && columns(l, 2, 11) == "0123456789") << l;
        bool v = columns(l, 1, 1) == "V";
        EXPECT_TRUE(v || columns(l, 1, 1) == "I") << l;
        log_day day = mmddyy(columns(l, 33, 38));
        // The layout has no payee column, so the payee stays empty and its case in the test below
        // turns the payee check off.
        rs.push_back({v, columns(l, 12, 21), v ? log_day{} : day, v ? day : log_day{},
                      std::stoll(columns(l, 22, 32)), ""});
        total += rs.back().cents;
        // Voids are summed like issues: 1001 to 1005 make 5015, and the voids of 1005 and 1010
        // bring it to 7030.
        numbers += std::stol(rs.back().number);
    }
    const std::string &t = lines[lines.size() - 2], &s = lines.back();
    EXPECT_TRUE(t.size() == 40 && columns(t, 1, 1) == "T") << t;
    EXPECT_EQ(std::stoul(columns(t, 2, 7)), rs.size()) << "the count of check records";
    EXPECT_EQ(std::stoll(columns(t, 8, 20)), total);
    EXPECT_TRUE(s.size() == 40 && columns(s, 1, 1) == "S") << s;
    EXPECT_EQ(std::stol(columns(s, 2, 16)), numbers) << "the sum of the check numbers";
    // This count takes in the header and both trailers, 10 in all, where the T record above counts
    // only the 7 check records.
    EXPECT_EQ(std::stoul(columns(s, 17, 24)), lines.size()) << "every record of the file";
    return rs;
}

// The payee's words, as a bank compares them: any run of other characters is one blank.
std::string words(const std::string &text)
{
    std::string w;
    // A run of other characters gives one blank, and none at the start, so SAY "HI", INC and a
    // payee with several blanks in its place both become SAY HI INC. The cast is needed because
    // isalnum is undefined for a negative char.
    for (char c : text)
        if (isalnum(static_cast<unsigned char>(c)))
            w += c;
        else if (!w.empty() && w.back() != ' ')
            w += ' ';
    return trimmed(w);
}

void expect_meant(const std::vector<record> &read, bool payees, const std::string &layout)
{
    // Has to stop here on a mismatch, as the loop looks up a record in read for each one in meant.
    ASSERT_EQ(read.size(), meant.size()) << layout;
    for (size_t k = 0; k < meant.size(); k++) {
        const record &r = read[k], &m = meant[k];
        SCOPED_TRACE(layout + ", record " + std::to_string(k + 1));
        EXPECT_EQ(r.is_void, m.is_void) << "a void is never sent as an issue";
        // Compared by value, since fixed columns may fill 1001 up to 0000001001.
        EXPECT_EQ(std::stol(r.number), std::stol(m.number));
        EXPECT_EQ(r.cents, m.cents);
        for (auto [got, want] : {std::pair{r.issued, m.issued}, {r.voided, m.voided}}) {
            // A date is passed over only on a void whose layout does not carry it. On an issue
            // both are compared, so a void date that turns up there is a failure, and so is a
            // missing check date.
            if (got.year != 0 || !m.is_void) {
                EXPECT_EQ(day_compare(&got, &want), 0)
                    << got.year << "-" << got.month << "-" << got.day;
            }
        }
        if (payees) { // a payee cut to its field is the start of the payee's words
            // rfind with place 0 looks only at the start, so this asks whether the payee read
            // begins the one meant.
            EXPECT_EQ(words(m.payee).rfind(words(r.payee), 0), 0u) << r.payee;
            // An empty payee would pass the line above, so names of up to 32 characters, the width
            // of the narrowest payee field read here, must come back whole. Only the one of 37
            // characters may be cut.
            EXPECT_TRUE(m.payee.size() > 32 || words(r.payee) == words(m.payee)) << r.payee;
        }
    }
}

TEST_F(PositivePay, EachShippedAndBankLayoutIsWrittenByteForByteAndReadsBackAsMeant)
{
    const struct {
        std::string layout, expected;
        reader read;
        bool payees;
    } cases[] = {
        {shipped + "delimited.layout", "delimited", read_delimited, true},
        {"", "delimited", read_delimited, true}, // the default layout is the shipped one
        {shipped + "fixed100.layout", "fixed100", read_fixed100, true},
        {fixtures + "/bank-delimited.layout", "bank-delimited", read_bank_delimited, true},
        {fixtures + "/bank-fixed79.layout", "bank-fixed79", read_bank_fixed79, true},
        {fixtures + "/bank-trailer.layout", "bank-trailer", read_bank_trailer, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        result r = pay(c.layout);
        EXPECT_EQ(r.status, 0) << r.err;
        // The bytes are held against a stored file and then read back through columns written out
        // in this test, so a mistake that got into the stored file as well would still show in the
        // records.
        EXPECT_EQ(r.out, slurp(fixtures + "/" + c.expected + ".expected"));
        EXPECT_NE(r.err.find("5 lines read, 5 issues and 2 voids written"), std::string::npos)
            << r.err;
        expect_meant(c.read(lines_of(r.out)), c.payees, c.layout);
    }
    // The layout built into the program and the shipped file are two copies of one text, and must
    // be changed together.
    EXPECT_EQ(std::string(default_layout), slurp(shipped + "delimited.layout"));
    EXPECT_NE(
        pay(fixtures + "/bank-fixed79.layout")
            .err.find(
                "veldran-log: check 1004: the payee \"NORTHERN COUNTIES GAS AND ELECTRIC CO\" "
                "is cut to its 32 columns\n"),
        std::string::npos)
        << "a cut payee is named";
}

// The guide's example is the 79-column bank layout, word for word.
TEST_F(PositivePay, TheReadmesLayoutGuideShowsALayoutThatWorks)
{
    std::string guide, layout = slurp(fixtures + "/bank-fixed79.layout");
    // Each line of the layout gets four blanks in front, as a code block in the README has them,
    // and keeps its line end. The whole block must then stand there in one piece, so a change to
    // either text needs the same change in the other.
    for (size_t at = 0, end; (end = layout.find('\n', at)) != std::string::npos; at = end + 1)
        guide += "    " + layout.substr(at, end - at + 1);
    EXPECT_NE(slurp(VELDRAN_README).find(guide), std::string::npos) << guide;
}

TEST_F(PositivePay, EachSettingIsWrittenByteForByte)
{
    // The dates keep each case to a few records. From the 5th on there are check 1005, its void of
    // the 7th and the blank voided on the 8th; up to the 2nd or 3rd there is no void, so a layout
    // without a type field may pass. In the last case two checks are counted as 2, and with two
    // headers and the trailer as 5; the numbers 1004 and 1005 add up to 2009.
    const struct {
        const char *what, *layout;
        std::vector<std::string> args;
        const char *out, *told;
    } cases[] = {
        {"a delimited field holding the delimiter or a quote is quoted",
         "payee as-is\nfield number\nfield payee\n",
         {"--until", "2026-12-03"},
         "1001,ACME HARDWARE\r\n1002,CAFÉ MÜLLER & SÖHNE\r\n1003,\"SAY \"\"HI\"\", INC\"\r\n",
         ""},
        {"a tab delimiter quotes only what holds a tab or a quote",
         "delimiter tab\npayee as-is\nfield number\nfield payee\n",
         {"--since", "2026-12-03", "--until", "2026-12-04"},
         "1003\t\"SAY \"\"HI\"\", INC\"\r\n1004\tNORTHERN COUNTIES GAS AND ELECTRIC CO\r\n",
         ""},
        {"a delimited field is never padded; its width is the most it holds",
         "field number 8 zero right\nfield amount 10 right\nfield payee 8\n",
         {"--until", "2026-12-02"},
         "1001,46.52,ACME HAR\r\n1002,1234.56,CAFE MUL\r\n",
         "veldran-log: check 1001: the payee \"ACME HARDWARE\" is cut to its 8 columns\n"},
        {"a fixed field is cut at a whole character",
         "form fixed\npayee as-is\nfield number 4\nfield payee 8\nfield text:| 1\n",
         {"--since", "2026-12-02", "--until", "2026-12-02"},
         "1002CAFÉ M |\r\n",
         "the payee \"CAFÉ MÜLLER & SÖHNE\" is cut to its 8 columns"},
        {"a void carries the day it was voided",
         "date MMDDYY\nfield flag\nfield number\nfield date\n",
         {"--since", "2026-12-05"},
         "I,1005,120526\r\nV,1005,120726\r\nV,1010,120826\r\n",
         ""},
        {"void-date check: the check's date, a spoiled blank's void day",
         "date MMDDYY\nvoid-date check\nfield flag\nfield number\nfield date\n",
         {"--since", "2026-12-05"},
         "I,1005,120526\r\nV,1005,120526\r\nV,1010,120826\r\n",
         ""},
        {"void-date today",
         "date MMDDYY\nvoid-date today\nfield flag\nfield number\nfield date\n",
         {"--since", "2026-12-05"},
         "I,1005,120526\r\nV,1005,120926\r\nV,1010,120926\r\n",
         ""},
        {"a void-date field: blank on an issue, and the date stays the check's",
         "field number\nfield date\nfield void-date\n",
         {"--since", "2026-12-05"},
         "1005,12/05/2026,\r\n1005,12/05/2026,12/07/2026\r\n1010,12/08/2026,12/08/2026\r\n",
         ""},
        {"codes of two letters",
         "issue IA\nvoid VA\nfield flag\nfield number\n",
         {"--since", "2026-12-05"},
         "IA,1005\r\nVA,1005\r\nVA,1010\r\n",
         ""},
        {"a point as delimiter when amounts are in cents",
         "delimiter .\namount cents\nfield flag\nfield amount\n",
         {"--since", "2026-12-05"},
         "I.25000\r\nV.25000\r\nV.0\r\n",
         ""},
        {"no type field is fine when there is no void to write",
         "field number\nfield amount\n",
         {"--until", "2026-12-02"},
         "1001,46.52\r\n1002,1234.56\r\n",
         ""},
        {"two headers, a count without and a count with them",
         "file-date YYYYMMDD\nheader text:A\nheader date\nheader2 text:B\nfield flag\n"
         "field number\ntrailer count\ntrailer records\ntrailer total\ntrailer numbers\n",
         {"--since", "2026-12-04", "--until", "2026-12-05"},
         "A,20261209\r\nB\r\nI,1004\r\nI,1005\r\n2,5,339.10,2009\r\n",
         ""},
    };
    for (const auto &c : cases) {
        result r = pay_text(c.layout, c.args);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out, c.out) << c.what;
        // Where told is empty it is found at once, so such a case asks nothing of the messages.
        EXPECT_NE(r.err.find(c.told), std::string::npos) << c.what << "\n" << r.err;
    }
}

// A layout or a value that a bank could not load stops the run with 2 before anything is
// written, also when records before it were made and when it is the trailer's.
TEST_F(PositivePay, WhatABankCouldNotLoadIsRefusedAndNothingWritten)
{
    // A sixth check whose number is not figures, for the zero-filled and the summed number fields
    // to refuse. Its 100 cents bring the checks from 163018 to 163118, the total that does not fit
    // 5 columns.
    std::ofstream("CHECK.LOG", std::ios::app | std::ios::binary)
        << line_of("12A", "12/06     26", "X", "1.00", "");
    const struct {
        const char *layout, *told;
    } cases[] = {
        {"delimiter .\nfield flag\nfield amount\n",
         "the delimiter \".\" is the point of the layout's amounts (amount point): choose another"},
        {"delimiter /\nfield flag\nfield date\n",
         "the delimiter \"/\" is in the layout's date form: choose another"},
        {"delimiter \"\nfield flag\n", "is the quote that quotes a field"},
        {"field number\nfield amount\n",
         "the layout cannot tell a void from an issue: add a type field; nothing written"},
        {"issue X\nvoid X\nfield flag\nfield number\n", "cannot tell a void from an issue"},
        {"form fixed\nissue IA\nvoid VA\nfield flag 1\n", "a flag field narrower than its"},
        {"form fixed\nfield flag 1\nfield text:ABC 2\n", "a text: longer than its width"},
        {"header number\nfield flag\n", "names a field of a check's record"},
        {"form fixed\namount point\nfield flag 1\nfield amount 6 zero right\n",
         "an issue's amount \"1234.56\" does not fit its 6 columns"},
        {"form fixed\nfield flag 1\nfield number 4 zero right\n",
         "an issue's number \"12A\" does not fit its 4 columns of figures"},
        {"form fixed\namount cents\nfield flag 1\nfield number 4\ntrailer total 5 zero right\n",
         "a header or trailer's total \"163118\" does not fit its 5 columns"},
        {"field flag\nfield number\ntrailer numbers\n",
         "the layout sums the check numbers, and 12A is not figures"},
    };
    for (const auto &c : cases) {
        result r = pay_text(c.layout);
        EXPECT_EQ(r.status, 2) << c.layout;
        // Some cases fail late: 46.52 fits 6 columns and 1234.56, one check later, does not. The
        // output must still be empty, so records have to be held back until the whole file is
        // made.
        EXPECT_EQ(r.out, "") << c.layout;
        EXPECT_NE(r.err.find(c.told), std::string::npos) << c.layout << "\n" << r.err;
        EXPECT_NE(r.err.find("nothing written\n"), std::string::npos) << r.err;
        // The words looked for belong to the closing line of a run that wrote its file, as in 6
        // lines read.
        EXPECT_EQ(r.err.find(" read,"), std::string::npos) << "no counts: " << r.err;
    }
}

TEST_F(PositivePay, TwoIssuesOrTwoVoidsOfOneNumberAreNamedAfterTheFileIsWritten)
{
    // 01003 is another text than the 1003 already in the log but the same number, so repeats are
    // found with leading zeros left aside; the void 01010 does the same for 1010.
    std::ofstream("CHECK.LOG", std::ios::app | std::ios::binary)
        << line_of("01003", "12/06     26", "X", "1.00", "");
    std::ofstream("CHECK.VOID", std::ios::app | std::ios::binary) << "01010    2026-12-08 \r\n";
    result r = pay("", {"--since", "2026-12-03"});
    // A repeat gives status 1, not the 2 of a refused layout, and the file is written in full with
    // the numbers as the log has them.
    EXPECT_EQ(r.status, 1);
    // Issues come first in the log's order, then the voids. In the payee of 1003 the quotes and
    // the comma each became a blank, which is why several stand in a row.
    EXPECT_EQ(r.out, "I,123456789,1003,12/03/2026,10.00,SAY  HI   INC\r\n"
                     "I,123456789,1004,12/04/2026,89.10,NORTHERN COUNTIES GAS AND ELECTRIC CO\r\n"
                     "I,123456789,1005,12/05/2026,250.00,CITY WATER\r\n"
                     "I,123456789,01003,12/06/2026,1.00,X\r\n"
                     "V,123456789,1005,12/07/2026,250.00,CITY WATER\r\n"
                     "V,123456789,1010,12/08/2026,0.00,\r\n"
                     "V,123456789,01010,12/08/2026,0.00,\r\n");
    // The whole text is compared, so any further message fails the test. The two checks outside
    // the dates are 1001 and 1002, dated before the 3rd.
    EXPECT_EQ(r.err, "veldran-log: CHECK.LOG:6: check 01003: a second issue record of this number "
                     "in the file\n"
                     "veldran-log: CHECK.VOID:3: check 01010: a second void record of this number "
                     "in the file\n"
                     "veldran-log: 6 lines read, 4 issues and 3 voids written, 2 checks outside "
                     "the dates, 0 undated, 0 skipped\n");
    // These dates leave the issues 1005 and 01003 and the void of 1005. The second 1003 and both
    // voids of the 8th are out, so no number comes twice within one kind.
    result one_each = pay("", {"--since", "2026-12-05", "--until", "2026-12-07"});
    EXPECT_EQ(one_each.status, 0) << "an issue and a void of one check are normal\n"
                                  << one_each.err;
}

// What layout_read says of a wrong layout: the file and the line.
TEST(PayLayout, AWrongLayoutIsToldWithItsLine)
{
    // A fault of one line is told with the line's number, as in test:2 for the second. A fault of
    // the layout as a whole, such as a missing width or no field, has only the name.
    const struct {
        const char *text, *told;
    } layouts[] = {
        {"form round\nfield flag\n", "test:1: \"form\" is no setting of a layout"},
        {"field flags\n", "test:1: \"field\" names no field"},
        {"field count 4\n", "counts and totals belong to a header or a trailer"},
        {"form fixed\nfield flag\n", "test: the layout is fixed but a field has no width"},
        {"# nothing\n", "test: the layout has no field"},
        {"field payee 8 upside\n", "has a word that is no width"},
        {"date YYYY\nfield flag\n", "\"date\" is no setting"},
        {"void-date later\nfield flag\n", "\"void-date\" is no setting"},
        {"field flag\nheader0 text:H\n", "test:2: \"header0\" is no setting"},
    };
    for (const auto &l : layouts) {
        // Each case gets a stream and a layout of its own, so a message left by one cannot satisfy
        // the next; a tmpfile is deleted when it is closed.
        FILE *err = tmpfile();
        pay_layout layout;
        EXPECT_FALSE(layout_read(l.text, "test", &layout, err)) << l.text;
        EXPECT_NE(contents(err).find(l.told), std::string::npos) << l.text << contents(err);
        fclose(err);
    }
}

TEST(PayLayout, PayeesBecomeUpperCaseAsciiWithTheAccentsTakenOff)
{
    EXPECT_EQ(payee_ascii("Señor Peña"), "SENOR PENA");
    // Some letters become two, ß to SS, Æ to AE and þ to TH, so a payee can have more characters
    // afterwards than before.
    EXPECT_EQ(payee_ascii("Straße Æble þorn"), "STRASSE AEBLE THORN");
    // A character outside the set kept becomes one blank, also the euro sign, which is three bytes
    // in UTF-8.
    EXPECT_EQ(payee_ascii("A;B\"C|D€E"), "A B C D E");
    // The marks in this name, with the blanks and the figure, are kept as they are.
    EXPECT_EQ(payee_ascii("O'NEIL & SONS, INC./#2-B"), "O'NEIL & SONS, INC./#2-B");
}

} // namespace
