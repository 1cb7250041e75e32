// log_test_bank.cpp — the bank's side: dates as bank CSVs write them, check
// numbers in a bank's words, the CSV reader's header, columns and rows, the lines that
// are checks and those left out, and the payee patterns of --accounts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "bank_csv.h"
#include "bank_fields.h"
#include "export_accounts.h"
#include "log_text.h"

namespace {

TEST(BankFields, DatesInTheCommonFormsNameTheirDay)
{
    const struct {
        const char *text, *iso;
    } cases[] = {
        {"12/24/2026", "2026-12-24"},
        {"1/5/26", "2026-01-05"},
        {"2026-12-24", "2026-12-24"},
        {"20261224", "2026-12-24"},
        {"24.12.2026", "2026-12-24"},
        {"2026/01/05", "2026-01-05"},
        {"12/24/2026 00:00:00", "2026-12-24"},
        {"13/24/2026", ""},
        {"2/30/2026", ""},
        {"12/24", ""},
        {"24-12-2026", ""},
        {"", ""},
        {"12/24/226", ""},
    };
    for (const auto &c : cases) {
        log_day day{};
        char iso[16] = "";
        if (bank_date_read(c.text, &day))
            iso_date_text(&day, iso, sizeof iso);
        EXPECT_STREQ(iso, c.iso) << c.text;
    }
}

TEST(BankLines, ACheckNumberIsFoundInTheBanksWords)
{
    const struct {
        const char *words, *number;
    } cases[] = {
        {"CHECK 1234", "1234"},
        {"CHK #1234", "1234"},
        {"chk#77 PAID", "77"},
        {"PAID CHECK # 0105", "0105"},
        {"CHECK CARD 1224 AMAZON", ""},
        {"CHECKCARD 1224", ""},
        {"CHECK 12AB", ""},
        {"RECHECK 5", ""},
        {"DEPOSIT", ""},
    };
    for (const auto &c : cases) {
        char number[40] = "";
        EXPECT_EQ(number_in_words(c.words, number, sizeof number), c.number[0] != '\0') << c.words;
        EXPECT_STREQ(number, c.number) << c.words;
    }
}

TEST(BankLines, OnlyDebitsThatAreChecksAreKeptAndBillPayChecksAreLeftOut)
{
    struct statements all;
    all.files.push_back(statement_file{"test", {}, {}});
    auto line = [](bool type, const char *number, const char *name, money_cents cents) {
        bank_line l{};
        l.type_check = type;
        snprintf(l.check_number, sizeof l.check_number, "%s", number);
        snprintf(l.name, sizeof l.name, "%s", name);
        l.cents = cents;
        l.posted = log_day{2026, 12, 1};
        return l;
    };
    bank_line lines[] = {
        line(true, "101", "", -1000),                    // a check by type and number
        line(false, "102", "", -2000),                   // by its number alone
        line(false, "", "CHK #103", -3000),              // by its words
        line(true, "", "", -4000),                       // by type, without a number
        line(true, "9001", "BILL PAY CHECK 9001", -500), // written by the bank
        line(false, "", "ONLINE BILLPAY CHECK 9002", -500),
        line(true, "104", "", 5000), // a credit is never a check
        line(false, "", "CARD PURCHASE", -700),
    };
    for (const bank_line &l : lines)
        statement_add(&all, &l);
    ASSERT_EQ(all.checks.size(), 4u);
    EXPECT_STREQ(all.checks[2].number, "103");
    EXPECT_EQ(all.checks[2].cents, 3000);
    EXPECT_STREQ(all.checks[3].number, "");
    EXPECT_EQ(all.files[0].bill_pay, 2);
    EXPECT_EQ(all.files[0].others, 2);
}

struct csv_result {
    bool read;
    std::string err;
    struct statements all;
};

csv_result read_csv(const std::string &data, const char *columns = "")
{
    csv_result r;
    struct bank_columns c {};
    char problem[128];
    EXPECT_EQ(columns_read(columns, &c, problem, sizeof problem), nullptr) << columns;
    r.all.files.push_back(statement_file{"bank.csv", {}, {}});
    FILE *err = tmpfile();
    r.read = bank_csv_read(data.data(), data.size(), "bank.csv", &c, &r.all, err);
    rewind(err);
    char buffer[512];
    size_t n = fread(buffer, 1, sizeof buffer, err);
    r.err.assign(buffer, n);
    fclose(err);
    return r;
}

TEST(BankCsv, TheHeaderIsFoundPastAPreambleAndItsCommonNamesChooseTheColumns)
{
    // A posted date wins over a transaction date, Description over Details, and a debit
    // column is money out.
    csv_result r = read_csv("\xEF\xBB\xBF"
                            "Bank of Somewhere\r\nAccount;123\r\n\r\n"
                            "Transaction Date;Details;Posted Date;Description;Debit;Credit;"
                            "Check Number\r\n"
                            "12/01/2026;CHECK;12/03/2026;CAF\xC9;\"1.234,50\";;0107\r\n"
                            "12/02/2026;DEP;12/04/2026;SALARY;;500,00;\r\n");
    ASSERT_TRUE(r.read) << r.err;
    ASSERT_EQ(r.all.checks.size(), 1u);
    const bank_check &c = r.all.checks[0];
    EXPECT_STREQ(c.number, "0107");
    EXPECT_EQ(c.cents, 123450);
    EXPECT_EQ(c.posted.day, 3);
    EXPECT_STREQ(c.name, "CAFÉ") << "Latin-1 made UTF-8";
    EXPECT_EQ(c.record, 5);
    EXPECT_EQ(r.all.files[0].others, 1);
    EXPECT_EQ(r.all.files[0].start.day, 3);
    EXPECT_EQ(r.all.files[0].end.day, 4);
}

TEST(BankCsv, ColumnsByPlaceReadAFileWithoutAHeaderAndByNameAnUnknownOne)
{
    csv_result placed = read_csv("1001\t12/24/2026\tCHECK\t-20.50\n\n1002\t12/25/2026\tX\t-1.00\n",
                                 "number=1,date=2,type=3,amount=4");
    ASSERT_TRUE(placed.read) << placed.err;
    ASSERT_EQ(placed.all.checks.size(), 2u) << "a number column makes each a check";
    EXPECT_STREQ(placed.all.checks[1].number, "1002");

    csv_result named = read_csv("When,How much,Ref,What\n2026-12-24,-20.50,,CHECK 55\n",
                                "date=when,amount=How much,description=what");
    ASSERT_TRUE(named.read) << named.err;
    ASSERT_EQ(named.all.checks.size(), 1u);
    EXPECT_STREQ(named.all.checks[0].number, "55");

    csv_result unknown = read_csv("When,How much\n2026-12-24,-20.50\n");
    EXPECT_FALSE(unknown.read);
    EXPECT_NE(unknown.err.find("no header row names a date and an amount"), std::string::npos);

    csv_result quote = read_csv("Date,Amount\n2026-12-24,\"-20.50\n");
    EXPECT_FALSE(quote.read);
    EXPECT_EQ(quote.err, "veldran-log: bank.csv:2: a quote is not closed\n");
}

TEST(BankCsv, WrongColumnsAreToldWhy)
{
    const struct {
        const char *names, *why;
    } cases[] = {
        {"dat=1,amount=2", "names no field"},
        {"date", "is not FIELD=COLUMN"},
        {"date=,amount=2", "names no column"},
        {"date=0,amount=2", "is no column"},
        {"date=1", "gives places without a date and an amount"},
    };
    for (const auto &c : cases) {
        struct bank_columns columns {};
        char problem[64];
        const char *why = columns_read(c.names, &columns, problem, sizeof problem);
        ASSERT_NE(why, nullptr) << c.names;
        EXPECT_EQ(std::string(why).rfind(c.why, 0), 0u) << c.names << ": " << why;
    }
}

TEST(Accounts, PatternsMatchTheWholePayeeInAnyCaseWithStarsForAnyText)
{
    const struct {
        const char *pattern, *payee;
        bool matches;
    } cases[] = {
        {"CITY WATER", "city water", true},
        {"CITY WATER", "CITY WATER CO", false},
        {"*WATER*", "THE CITY WATER CO", true},
        {"*müller", "CAFÉ MÜLLER", true},
        {"caf* m*", "CAFÉ MÜLLER", true},
        {"*", "", true},
        {"A*B*C", "AXXBXXC", true},
        {"A*B*C", "AXXBXX", false},
        {"**", "ANY", true},
        {"", "X", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pattern_matches(c.pattern, c.payee), c.matches) << c.pattern << " " << c.payee;
    // A long payee against many stars takes no time.
    EXPECT_FALSE(pattern_matches("*A*A*A*A*A*A*A*A*B", std::string(120, 'A').c_str()));
}

TEST(Text, BankTextBecomesUtf8AndNumbersShareAKey)
{
    char text[16];
    text_utf8(text, sizeof text, "  REN\xC9\t ", 8);
    EXPECT_STREQ(text, "RENÉ");
    text_utf8(text, sizeof text, "CAF\xC3\xA9", 5);
    EXPECT_STREQ(text, "CAFé") << "UTF-8 stays as it is";
    text_utf8(text, 6, "\xC3\xA9\xC3\xA9\xC3\xA9", 6);
    EXPECT_STREQ(text, "éé") << "cut at a character's end";
    char a[16], b[16];
    number_key("0000000103", a, sizeof a);
    number_key(" 103 ", b, sizeof b);
    EXPECT_STREQ(a, b);
    number_key("ab1", a, sizeof a);
    EXPECT_STREQ(a, "AB1");
    number_key("0", a, sizeof a);
    EXPECT_STREQ(a, "#0");
}

} // namespace
