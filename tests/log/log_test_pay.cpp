// log_test_pay.cpp — Positive Pay: the two shipped layouts field by field (width, fill,
// alignment, date form, flags), a layout with a header and a trailer and their totals,
// values that do not fit, layouts that are wrong, and the payee made upper-case ASCII.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pay_layout.h"
#include "pay_records.h"

namespace {

std::string shipped(const char *name)
{
    std::ifstream f(std::string(VELDRAN_SHARE) + "/positive-pay/" + name, std::ios::binary);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

pay_layout layout_of(const std::string &text)
{
    pay_layout layout;
    EXPECT_TRUE(layout_read(text.c_str(), "test", &layout, stderr)) << text;
    return layout;
}

const log_day christmas_eve{2026, 12, 24};
const std::vector<pay_record> records = {
    {false, "1001", christmas_eve, 4652, "Acme Hardware"},
    {true, "1002", {2026, 12, 26}, 123456, "CAFÉ MÜLLER, SØN & CO"},
    {true, "1003", {2026, 12, 27}, 0, ""}, // a spoiled blank
};

std::string lines_of(const pay_layout &layout, const std::vector<pay_record> &rs)
{
    std::string out;
    char problem[256] = "";
    EXPECT_TRUE(
        positive_pay_lines(&layout, "123456789", rs, &christmas_eve, &out, problem, sizeof problem))
        << problem;
    return out;
}

TEST(PositivePay, TheDefaultLayoutIsTheShippedDelimitedOne)
{
    EXPECT_EQ(std::string(default_layout), shipped("delimited.layout"));
    EXPECT_EQ(lines_of(layout_of(default_layout), records),
              "I,123456789,1001,12/24/2026,46.52,ACME HARDWARE\r\n"
              "V,123456789,1002,12/26/2026,1234.56,CAFE MULLER  SON & CO\r\n"
              "V,123456789,1003,12/27/2026,0.00,\r\n");
}

TEST(PositivePay, TheFixedLayoutHasEachFieldInItsColumns)
{
    std::string out = lines_of(layout_of(shipped("fixed100.layout")), records);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(out.substr(at, end - at));
    ASSERT_EQ(lines.size(), 3u);
    // Columns from 1, as the bank's layout counts them.
    auto columns = [](const std::string &line, size_t from, size_t to) {
        return line.substr(from - 1, to - from + 1);
    };
    const struct {
        size_t from, to;
        const char *issue, *voided;
    } fields[] = {
        {1, 12, "000123456789", "000123456789"},
        {13, 13, " ", "2"},
        {14, 15, "  ", "  "},
        {16, 25, "0000001001", "0000001002"},
        {26, 37, "000000004652", "000000123456"},
        {38, 45, "20261224", "20261226"},
        {46, 46, " ", " "},
    };
    for (const std::string &line : lines)
        EXPECT_EQ(line.size(), 100u) << line;
    for (const auto &f : fields) {
        EXPECT_EQ(columns(lines[0], f.from, f.to), f.issue) << f.from;
        EXPECT_EQ(columns(lines[1], f.from, f.to), f.voided) << f.from;
    }
    EXPECT_EQ(columns(lines[0], 47, 100), "ACME HARDWARE" + std::string(41, ' '));
    EXPECT_EQ(columns(lines[2], 26, 37), "000000000000") << "a spoiled blank has no amount";

    std::vector<pay_record> long_payee = {
        {false, "7", christmas_eve, 100, std::string(60, 'X') + "Y"}};
    out = lines_of(layout_of(shipped("fixed100.layout")), long_payee);
    EXPECT_EQ(out.substr(46, 54), std::string(54, 'X')) << "cut to 54";
}

TEST(PositivePay, AHeaderAndATrailerCarryTheCountAndTheTotal)
{
    const std::string layout = "form fixed\ndate YYMMDD\namount point\nissue I\nvoid V\n"
                               "header text:H 1\nheader account 10 zero right\nheader date 6\n"
                               "field flag 1\nfield number 6 zero right\nfield amount 10 right\n"
                               "field payee 8\n"
                               "trailer text:T 1\ntrailer count 4 zero right\n"
                               "trailer total 12 zero right\n";
    EXPECT_EQ(lines_of(layout_of(layout), records), "H0123456789261224\r\n"
                                                    "I001001     46.52ACME HAR\r\n"
                                                    "V001002   1234.56CAFE MUL\r\n"
                                                    "V001003      0.00        \r\n"
                                                    "T0001000000046.52\r\n")
        << "issues only, by default";
    EXPECT_NE(lines_of(layout_of(layout + "totals all\n"), records).find("T0003000001281.08\r\n"),
              std::string::npos)
        << "issues and voids";
}

TEST(PositivePay, AValueThatDoesNotFitIsRefusedAndAWrongLayoutIsTold)
{
    pay_layout fixed = layout_of(shipped("fixed100.layout"));
    const std::vector<pay_record> wrong[] = {
        {{false, "ABC", christmas_eve, 100, "X"}},            // no figures to fill with zeros
        {{false, "12345678901", christmas_eve, 100, "X"}},    // longer than its 10 columns
        {{false, "1", christmas_eve, 10000000000000LL, "X"}}, // an amount beyond 12 figures
    };
    for (const auto &rs : wrong) {
        std::string out;
        char problem[256] = "";
        EXPECT_FALSE(
            positive_pay_lines(&fixed, "123", rs, &christmas_eve, &out, problem, sizeof problem))
            << rs[0].number;
        EXPECT_NE(std::string(problem).find("does not fit"), std::string::npos) << problem;
    }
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
    };
    for (const auto &l : layouts) {
        FILE *err = tmpfile();
        pay_layout layout;
        EXPECT_FALSE(layout_read(l.text, "test", &layout, err)) << l.text;
        rewind(err);
        char told[256] = "";
        EXPECT_NE(fgets(told, sizeof told, err), nullptr);
        EXPECT_NE(std::string(told).find(l.told), std::string::npos) << told;
        fclose(err);
    }
}

TEST(PositivePay, PayeesBecomeUpperCaseAsciiWithTheAccentsTakenOff)
{
    EXPECT_EQ(payee_ascii("Señor Peña"), "SENOR PENA");
    EXPECT_EQ(payee_ascii("Straße Æble þorn"), "STRASSE AEBLE THORN");
    EXPECT_EQ(payee_ascii("A;B\"C|D€E"), "A B C D E");
    EXPECT_EQ(payee_ascii("O'NEIL & SONS, INC./#2-B"), "O'NEIL & SONS, INC./#2-B");
}

} // namespace
