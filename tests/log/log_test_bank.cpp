// log_test_bank.cpp — the bank's side: dates as bank CSVs write them, check
// numbers in a bank's words, the CSV reader's header, columns and rows, the lines that
// are checks and those left out, and the payee patterns of --accounts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <unistd.h>

#include "bank_csv.h"
#include "bank_fields.h"
#include "export_accounts.h"
#include "log_text.h"
#include "reconcile_match.h"
#include "statement_read.h"

namespace {

// A row with an empty iso is a text that must be refused. Slashes take the month first (12/24) and
// dots the day first, so 05.12.26 is December 5. Dashes are read only with the year in front:
// 24-12-2026 is refused. A time after the date is ignored. A date needs its year in two or four
// digits, so 12/24 and 12/24/226 both fail, and the day must exist, which rules out 2/30.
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
        {"05.12.26", "2026-12-05"},
    };
    for (const auto &c : cases) {
        log_day day{};
        // The text starts empty and is filled only when bank_date_read succeeds, so a refused date
        // compares equal to the empty iso of its row.
        char iso[16] = "";
        if (bank_date_read(c.text, &day))
            iso_date_text(&day, iso, sizeof iso);
        EXPECT_STREQ(iso, c.iso) << c.text;
    }
}

// A number counts only when it directly follows a word for check, with at most a "#" or "NO."
// between them, and stands alone. "RECHECK 5" fails because the word must start there, "12AB" and
// "11/05" because the digits run on into something else, and "CHECK CARD 1224" because another
// word comes between. Words of a returned or deposited check give no number even where one
// follows, as in "CHECK # 319".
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
        {"CHQ 12", "12"},
        {"CHEQUE #5", "5"},
        {"CK 9 RENT", "9"},
        {"CHECK NO. 77", "77"},
        {"CHECK1003", "1003"},
        {"RETURNED CHECK FEE, CHECK # 319", ""},
        {"RETURNED CHECK 319", ""},
        {"DEPOSITED CHECK 55", ""},
        {"CHECK ORDER 200", ""},
        {"CHECK 11/05", ""},
    };
    for (const auto &c : cases) {
        char number[40] = "";
        // The result and the text must agree: true with the digits as the bank wrote them, so
        // "0105" keeps its zero, or false with the text still empty.
        EXPECT_EQ(number_in_words(c.words, number, sizeof number), c.number[0] != '\0') << c.words;
        EXPECT_STREQ(number, c.number) << c.words;
    }
}

// The eight lines split into four checks, two bill-pay checks and two others, and each group is
// asserted by its own count, so a line that changes group shows up in two of them.
TEST(BankLines, OnlyDebitsThatAreChecksAreKeptAndBillPayChecksAreLeftOut)
{
    struct statements all;
    // Left-out lines are counted in an entry of files, so that entry has to be there before the
    // first statement_add.
    all.files.push_back(statement_file{"test", {}, {}});
    // Builds a zeroed line with only the fields that decide whether it is a check. Cents are
    // signed as in the bank's file: below zero is money out.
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
    // Checks keep the order in which the lines were added, so index 2 is the "CHK #103" line, its
    // number taken from the words, and index 3 the check without a number, which is kept with an
    // empty one.
    EXPECT_STREQ(all.checks[2].number, "103");
    // The sign is dropped once a line is known to be a debit: -3000 is kept as 3000.
    EXPECT_EQ(all.checks[2].cents, 3000);
    EXPECT_STREQ(all.checks[3].number, "");
    EXPECT_EQ(all.files[0].bill_pay, 2);
    // The two others are the credit of 5000, left out in spite of its check type and number, and
    // the card purchase.
    EXPECT_EQ(all.files[0].others, 2);
}

// What one run of the CSV reader gave: its result, the start of what it told, and the statements
// it filled.
struct csv_result {
    bool read;
    std::string err;
    struct statements all;
};

// Runs bank_csv_read on text held in memory, without the file handling that read_statement goes
// through. The columns text is parsed first by columns_read, whose null result means it was
// understood.
csv_result read_csv(const std::string &data, const char *columns = "",
                    enum date_order order = DATES_AS_WRITTEN)
{
    csv_result r;
    struct bank_columns c {};
    char problem[128];
    EXPECT_EQ(columns_read(columns, &c, problem, sizeof problem), nullptr) << columns;
    // The reader adds its rows and counts to a statement already in the list, so one is put there
    // first.
    r.all.files.push_back(statement_file{"bank.csv", {}, {}});
    FILE *err = tmpfile();
    r.read = bank_csv_read(data.data(), data.size(), "bank.csv", &c, order, &r.all, err);
    // The same stream was just written, and C requires a reposition before it may be read. The
    // buffer then takes at most the first 512 bytes, which is ample for the short messages
    // compared here.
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
    // ASSERT rather than EXPECT, because the lines below index checks[0] and would run past the
    // end of an empty list.
    ASSERT_TRUE(r.read) << r.err;
    ASSERT_EQ(r.all.checks.size(), 1u);
    const bank_check &c = r.all.checks[0];
    EXPECT_STREQ(c.number, "0107");
    // In a semicolon file with "1.234,50" the dot groups thousands and the comma marks the cents,
    // giving 123450. The amount stands in the Debit column without a sign and still counts as
    // money out.
    EXPECT_EQ(c.cents, 123450);
    EXPECT_EQ(c.posted.day, 3);
    EXPECT_STREQ(c.name, "CAFÉ") << "Latin-1 made UTF-8";
    EXPECT_EQ(c.record, 5);
    EXPECT_EQ(r.all.files[0].others, 1);
    EXPECT_EQ(r.all.files[0].start.day, 3);
    // The period covers the lines that are not checks too: the salary posted on the 4th sets the
    // end, although the only check was posted on the 3rd.
    EXPECT_EQ(r.all.files[0].end.day, 4);
}

// Four ways into the column choice: by place, where the first row is already data; by name, where
// the header is matched in any case ("when" finds "When"); with unknown names and no choice given,
// which is refused; and a row whose quote never closes.
TEST(BankCsv, ColumnsByPlaceReadAFileWithoutAHeaderAndByNameAnUnknownOne)
{
    // Tabs separate the fields here, and the blank line between the rows does not end the reading.
    csv_result placed = read_csv("1001\t12/24/2026\tCHECK\t-20.50\n\n1002\t12/25/2026\tX\t-1.00\n",
                                 "number=1,date=2,type=3,amount=4");
    ASSERT_TRUE(placed.read) << placed.err;
    ASSERT_EQ(placed.all.checks.size(), 2u) << "a number column makes each a check";
    EXPECT_STREQ(placed.all.checks[1].number, "1002");

    // No number field is chosen, so the 55 has to come out of the description's words, as in
    // number_in_words.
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

// Columns are checked before any statement is opened: columns_read returns null for a good text
// and otherwise the reason. Places count from 1, so "date=0" is no column, and places without both
// a date and an amount are refused because no header could supply the missing one.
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
        // rfind with position 0 matches only at the start, so each row gives the opening of the
        // reason and leaves the rest of the wording free.
        EXPECT_EQ(std::string(why).rfind(c.why, 0), 0u) << c.names << ": " << why;
    }
}

// A statement read as the register reads it, told in a line: each statement's account,
// period, counts and note, then each check kept (number=cents@day, P when pending); or
// what was told on the standard error.
struct statement_result {
    bool read;
    std::string shown, err;
};

// Puts the data in a temporary file, since statement_read takes a path and tells the format from
// the content: CSV, UTF-16, OFX in SGML or XML all come through here. The outcome is flattened
// into one text so that a table row can hold everything expected of a statement.
statement_result read_statement(const std::string &data, const char *columns = "",
                                enum date_order order = DATES_AS_WRITTEN)
{
    char path[] = "/tmp/veldran-statement-XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    // A short write would make the reader see a cut file and fail for the wrong reason, so the
    // full length is checked.
    EXPECT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(fd);
    struct bank_columns c {};
    char problem[128];
    EXPECT_EQ(columns_read(columns, &c, problem, sizeof problem), nullptr) << columns;
    struct statements all;
    FILE *err = tmpfile();
    statement_result r;
    r.read = statement_read(path, &c, order, stdin, &all, err);
    // The file has been read by now, so it is removed before any comparison can fail.
    unlink(path);
    rewind(err);
    char buffer[512];
    r.err.assign(buffer, fread(buffer, 1, sizeof buffer, err));
    fclose(err);
    for (const statement_file &f : all.files) {
        char start[16], end[16], text[300];
        iso_date_text(&f.start, start, sizeof start);
        iso_date_text(&f.end, end, sizeof end);
        // One statement looks like "[111 2026-11-01~2026-11-30 1/0] ": account, period, then
        // checks and others. An empty account leaves a space after the bracket, and a note is set
        // off by a space only when there is one.
        snprintf(text, sizeof text, "[%s %s~%s %ld/%ld%s%s] ", f.account, start, end, f.checks,
                 f.others, f.note[0] ? " " : "", f.note);
        r.shown += text;
    }
    // The checks of every statement share one list, so they follow all the brackets, in statement
    // order.
    for (const bank_check &k : all.checks) {
        char day[16], text[120];
        iso_date_text(&k.posted, day, sizeof day);
        // One check looks like "102=500@2026-12-03P ": 5.00 as positive cents, still pending. The
        // cast fits the amount to %lld whatever integer type money_cents is.
        snprintf(text, sizeof text, "%s=%lld@%s%s ", k.number, static_cast<long long>(k.cents), day,
                 k.pending ? "P" : "");
        r.shown += text;
    }
    return r;
}

// ASCII text as UTF-16 with its byte-order mark, low byte first.
std::string utf16(const char *text)
{
    // "D" becomes the bytes 44 00. Because of those zero bytes the text must travel as a
    // std::string with its size; a C string would end after the first letter.
    std::string out = "\xFF\xFE";
    for (const char *at = text; *at != '\0'; at++)
        out += *at, out += '\0';
    return out;
}

// An OFX 1 file in SGML, where simple elements such as CODE or TRNAMT need no closing tag. The
// statements go inside a single bank message set.
std::string ofx(const std::string &statements, const char *charset = "1252")
{
    return std::string("OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\nCHARSET:") + charset +
           "\n\n<OFX><BANKMSGSRSV1>" + statements + "</BANKMSGSRSV1></OFX>\n";
}

// One account's statement with its period and the transactions given in lines. Bank and request
// ids are the same each time, so two statements differ by their account.
std::string bank(const char *account, const char *start, const char *end, const std::string &lines)
{
    return std::string("<STMTTRNRS><TRNUID>1<STATUS><CODE>0<SEVERITY>INFO</STATUS><STMTRS>"
                       "<CURDEF>USD<BANKACCTFROM><BANKID>1<ACCTID>") +
           account + "<ACCTTYPE>CHECKING</BANKACCTFROM><BANKTRANLIST><DTSTART>" + start +
           "<DTEND>" + end + "\n" + lines + "</BANKTRANLIST></STMTRS></STMTTRNRS>";
}

// One transaction. An empty amount leaves out the whole TRNAMT element instead of writing an empty
// one, which is how the cases of a missing amount are made. Further elements, such as CHECKNUM, go
// in after the FITID.
std::string trn(const char *type, const char *posted, const char *amount, const char *id,
                const char *more = "")
{
    return std::string("<STMTTRN><TRNTYPE>") + type + "<DTPOSTED>" + posted +
           (amount[0] ? std::string("<TRNAMT>") + amount : std::string()) + "<FITID>" + id + more +
           "</STMTTRN>\n";
}

// Every row goes through read_statement, and the account appears only where the file holds more
// than one bank statement, so a lone account 111 shows as "[ ".
TEST(Statements, EachShapeThatBanksWriteIsReadAsTheBankMeantIt)
{
    // It closes the bank message set that ofx() opened and opens another at its end, so it nests
    // properly when passed as a statement. Its check 55 would appear in the result if the
    // investment part were read as a bank account.
    const std::string investment =
        "</BANKMSGSRSV1><INVSTMTMSGSRSV1><INVSTMTTRNRS><TRNUID>2<STATUS><CODE>0<SEVERITY>INFO"
        "</STATUS><INVSTMTRS><DTASOF>20261130<CURDEF>USD<INVACCTFROM><BROKERID>b.com<ACCTID>999"
        "</INVACCTFROM><INVTRANLIST><DTSTART>20261101<DTEND>20261130<INVBANKTRAN>" +
        trn("CHECK", "20261110", "-7.00", "1", "<CHECKNUM>55") +
        "<SUBACCTFUND>CASH</INVBANKTRAN></INVTRANLIST></INVSTMTRS></INVSTMTTRNRS>"
        "</INVSTMTMSGSRSV1><BANKMSGSRSV1>";
    std::string deep = ofx(bank("1", "20261101", "20261130", trn("CHECK", "20261102", "-1", "1")));
    // Each <X> goes in just before the first transaction and is never closed, so 70 of them pile
    // up there, beyond the limit of 64.
    for (int k = 0; k < 70; k++)
        deep.insert(deep.find("<STMTTRN>"), "<X>");
    // Some rows worked out: 05/12 alone fits either order, but 24/12 in the same file settles day
    // first for both. In the balance row the opening balance, the blank line and the total make
    // the 3 others, and the opening balance's December 1 does not stretch the period. 23:59:59 at
    // -5 is already December 1 in UTC, and 08:30 at +9 is still November 30, yet both keep the day
    // the bank wrote.
    const struct {
        const char *what;
        std::string data;
        const char *columns;
        enum date_order order;
        const char *shown, *err; // err: told on the standard error; read is false when
                                 // shown is empty
    } cases[] = {
        {"a British CSV is read day first",
         "Date,Description,Amount\n05/12/2026,CHECK 101,-10.00\n24/12/2026,CHECK 102,-20.00\n", "",
         DATES_AS_WRITTEN, "[ 2026-12-05~2026-12-24 2/0] 101=1000@2026-12-05 102=2000@2026-12-24 ",
         ""},
        {"dates that cannot tell are read month first, and the statement says so",
         "Date,Amount,Check Number\n05/12/2026,-10.00,101\n", "", DATES_AS_WRITTEN,
         "[ 2026-05-12~2026-05-12 1/0 dates read as MM/DD; give --date-format DMY if they are "
         "day first] 101=1000@2026-05-12 ",
         ""},
        {"--date-format DMY reads them day first",
         "Date,Amount,Check Number\n05/12/2026,-10.00,101\n", "", DATES_DMY,
         "[ 2026-12-05~2026-12-05 1/0] 101=1000@2026-12-05 ", ""},
        {"dates of both orders are refused", "Date,Amount\n13/01/2026,-1.00\n01/13/2026,-1.00\n",
         "", DATES_AS_WRITTEN, "", "dates day first (line 2) and month first (line 3)"},
        {"balance lines, a blank line and a total are left out and counted",
         "Date,Description,Amount,Balance\n2026-12-01,Beginning balance as of 2026-12-01,,"
         "100.00\n2026-12-02,CHECK 101,-10.00,90.00\n\nTotal,,-10.00,\n",
         "", DATES_AS_WRITTEN, "[ 2026-12-02~2026-12-02 1/3] 101=1000@2026-12-02 ", ""},
        {"a pending row is kept apart",
         "Date,Description,Amount,Status\n2026-12-02,CHECK 101,-10.00,Posted\n"
         "2026-12-03,CHECK 102,-5.00,Pending\n",
         "", DATES_AS_WRITTEN,
         "[ 2026-12-02~2026-12-03 2/0] 101=1000@2026-12-02 102=500@2026-12-03P ", ""},
        {"a quoted field holds a line end",
         "Date,Description,Amount\n2026-12-02,\"CHECK 101\r\nPAID\",-10.00\n2026-12-03,CHECK 102,"
         "-5.00\n",
         "", DATES_AS_WRITTEN,
         "[ 2026-12-02~2026-12-03 2/0] 101=1000@2026-12-02 102=500@2026-12-03 ", ""},
        {"an unsigned amount takes its sign from the type or the Credit/Debit column",
         "Date,Type,Description,Amount,Credit/Debit\n2026-12-02,DEBIT,CHECK 101,10.00,\n"
         "2026-12-03,CREDIT,DEPOSIT,5.00,\n2026-12-04,,CHK 102,4.00,Debit\n",
         "", DATES_AS_WRITTEN,
         "[ 2026-12-02~2026-12-04 2/1] 101=1000@2026-12-02 102=400@2026-12-04 ", ""},
        {"a ChkRef column numbers the checks", "Date,Amount,ChkRef\n2026-12-02,-10.00,00101\n", "",
         DATES_AS_WRITTEN, "[ 2026-12-02~2026-12-02 1/0] 00101=1000@2026-12-02 ", ""},
        {"one column given to two fields, by its name and its place, is refused",
         "Date,Amount\n2026-12-02,-10.00\n", "date=Date,amount=1", DATES_AS_WRITTEN, "",
         "--columns gives column 1 to two fields"},
        {"a field longer than 64 KiB is refused",
         "Date,Amount\n12/02/2026,\"" + std::string(70000, 'x') + "\"\n", "", DATES_AS_WRITTEN, "",
         ":2: a field longer than 64 KiB"},
        {"a line longer than 1 MiB is refused", "Date,Amount\n" + std::string(1100000, 'x') + "\n",
         "", DATES_AS_WRITTEN, "", ":2: a line longer than 1 MiB"},
        {"UTF-16 is read", utf16("Date,Amount,Check Number\r\n2026-12-02,-10.00,101\r\n"), "",
         DATES_AS_WRITTEN, "[ 2026-12-02~2026-12-02 1/0] 101=1000@2026-12-02 ", ""},
        {"two accounts are two statements, each FITID within its own",
         ofx(bank("111", "20261101", "20261130",
                  trn("CHECK", "20261105", "-5.00", "1",
                      "<CHECKNUM>101<BANKACCTTO><BANKID>1<ACCTID>333<ACCTTYPE>SAVINGS"
                      "</BANKACCTTO>")) +
             bank("222", "20261101", "20261115",
                  trn("CHECK", "20261106", "-6.00", "1", "<CHECKNUM>201"))),
         "", DATES_AS_WRITTEN,
         "[111 2026-11-01~2026-11-30 1/0] [222 2026-11-01~2026-11-15 1/0] 101=500@2026-11-05 "
         "201=600@2026-11-06 ",
         ""},
        {"an investment statement is left out and named",
         ofx(bank("111", "20261101", "20261130",
                  trn("CHECK", "20261105", "-5.00", "1", "<CHECKNUM>101")) +
             investment),
         "", DATES_AS_WRITTEN, "[ 2026-11-01~2026-11-30 1/0] 101=500@2026-11-05 ",
         "left out: an investment statement (account 999)"},
        {"a day is the bank's, in its own offset",
         ofx(bank("1", "20261101", "20261130235959.000[-5:EST]",
                  trn("CHECK", "20261130235959.000[-5:EST]", "-5.00", "1", "<CHECKNUM>101") +
                      trn("CHECK", "20261201083000[+9:JST]", "-6.00", "2", "<CHECKNUM>102"))),
         "", DATES_AS_WRITTEN,
         "[ 2026-11-01~2026-11-30 2/0] 101=500@2026-11-30 102=600@2026-12-01 ", ""},
        {"month 13 is no date",
         ofx(bank("1", "20261101", "20261130", trn("CHECK", "20261301", "-5.00", "7"))), "",
         DATES_AS_WRITTEN, "", "transaction 1 (FITID 7): \"20261301\" is no date"},
        {"check numbers as banks give them",
         ofx(bank("1", "20261101", "20261130",
                  trn("POS", "20261102", "-5.00", "1", "<CHECKNUM>0<NAME>GROCER") +
                      trn("CHECK", "20261103", "-6.00", "2", "<CHECKNUM>00000000000000000102") +
                      trn("CHECK", "20261104", "", "3", "<CHECKNUM>103") +
                      "<STMTTRN><TRNTYPE>CHECK<DTUSER><DTPOSTED>20261105<TRNAMT>-7.00<FITID>4"
                      "<CHECKNUM>104</STMTTRN>\n")),
         "", DATES_AS_WRITTEN,
         "[ 2026-11-01~2026-11-30 2/2] 102=600@2026-11-03 104=700@2026-11-05 ",
         "left out: transaction 3 (FITID 3): a check with no amount"},
        {"nesting deeper than 64 is refused", deep, "", DATES_AS_WRITTEN, "",
         "elements nested deeper than 64"},
    };
    for (const auto &c : cases) {
        statement_result r = read_statement(c.data, c.columns, c.order);
        // A row that shows nothing expects the read to fail; one that shows a statement expects it
        // to succeed, even if something was left out and told, like the check with no amount.
        EXPECT_EQ(r.read, c.shown[0] != '\0') << c.what << ": " << r.err;
        if (c.shown[0] != '\0') {
            EXPECT_EQ(r.shown, c.shown) << c.what;
        }
        // The message is searched for rather than compared whole, since it also carries the
        // temporary file's name, which differs each run. A row with an empty err asks nothing
        // here.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.what << ": " << r.err;
    }
}

// Nearly 200,000 bytes of transactions, so that elements fall across the boundaries of whatever
// pieces the file is handed over in. A transaction lost, cut or repeated at such a boundary
// changes the counts or the checks looked at below.
TEST(Statements, ALongOfxFileIsReadWholeWhateverPartsLibofxIsGivenItIn)
{
    std::string first, second;
    // Both accounts use FITIDs from 1 and check numbers from 1001, so the second account's 700 are
    // kept only if repeats are judged within one account. Amount and day tell the two apart: 1.00
    // on the 5th, 2.00 on the 6th.
    for (int k = 1; k <= 1500; k++) {
        std::string id = std::to_string(k), number = std::to_string(1000 + k);
        first += trn("CHECK", "20261105", "-1.00", id.c_str(), ("<CHECKNUM>" + number).c_str());
        if (k <= 700)
            second +=
                trn("CHECK", "20261106", "-2.00", id.c_str(), ("<CHECKNUM>" + number).c_str());
    }
    statement_result r = read_statement(ofx(bank("111", "20261101", "20261130", first) +
                                            bank("222", "20261101", "20261110", second)));
    ASSERT_TRUE(r.read) << r.err;
    EXPECT_EQ(r.shown.rfind("[111 2026-11-01~2026-11-30 1500/0] [222 2026-11-01~2026-11-10 700/0] "
                            "1001=100@2026-11-05 ",
                            0),
              0u)
        << r.shown.substr(0, 200);
    // The seam between the accounts: the first one's last check, 2500, is followed at once by the
    // second one's first, 1001.
    EXPECT_NE(r.shown.find(" 2500=100@2026-11-05 1001=200@2026-11-06 "), std::string::npos);
    // The last check shown is exactly 20 characters with its closing space, so this compares the
    // end of the text.
    EXPECT_EQ(r.shown.substr(r.shown.size() - 20), "1700=200@2026-11-06 ");
}

// One check in an XML statement (OFX 2), whole, as libofx reads it without a fault.
std::string xml_ofx(const char *type, const char *amount)
{
    // Account, period, FITID and check number are those of the SGML case in the amount test, so
    // one expected text serves both forms. An empty amount leaves TRNAMT out, as in trn().
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?OFX OFXHEADER=\"200\" "
                       "VERSION=\"211\" SECURITY=\"NONE\" OLDFILEUID=\"NONE\" "
                       "NEWFILEUID=\"NONE\"?>\n<OFX><SIGNONMSGSRSV1><SONRS><STATUS><CODE>0</CODE>"
                       "<SEVERITY>INFO</SEVERITY></STATUS><DTSERVER>20261130</DTSERVER><LANGUAGE>"
                       "ENG</LANGUAGE></SONRS></SIGNONMSGSRSV1><BANKMSGSRSV1><STMTTRNRS><TRNUID>1"
                       "</TRNUID><STATUS><CODE>0</CODE><SEVERITY>INFO</SEVERITY></STATUS><STMTRS>"
                       "<CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>1</BANKID><ACCTID>1</ACCTID>"
                       "<ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM><BANKTRANLIST><DTSTART>20261101"
                       "</DTSTART><DTEND>20261130</DTEND>\n<STMTTRN><TRNTYPE>") +
           type + "</TRNTYPE><DTPOSTED>20261102</DTPOSTED>" +
           (amount[0] ? std::string("<TRNAMT>") + amount + "</TRNAMT>" : std::string()) +
           "<FITID>1</FITID><CHECKNUM>101</CHECKNUM></STMTTRN>\n</BANKTRANLIST><LEDGERBAL><BALAMT>"
           "0.00</BALAMT><DTASOF>20261130</DTASOF></LEDGERBAL></STMTRS></STMTTRNRS>"
           "</BANKMSGSRSV1></OFX>\n";
}

// Amounts have to be taken from the digits in the file. A double holds every whole number only up
// to 9007199254740992, and the first row's 9223372036854775 cents lie beyond that, so a detour
// through one could shift a cent.
TEST(Statements, AnOfxAmountIsReadToTheCentAsTheBankWroteIt)
{
    // Fifteen digits before the point are read, and the sixteen of 9007199254740993.01 are
    // refused. A third decimal is refused if it is not zero, so -20.505 fails and -20.500 gives
    // 2050. An exponent is no amount. The POS row without TRNAMT has the whole file refused,
    // unlike a CHECK without one, which is only left out.
    const struct {
        const char *type, *amount;
        const char *cents, *err; // cents: the check's, read; else err is told and read is false
    } cases[] = {
        {"CHECK", "-92233720368547.75", "9223372036854775", ""}, // beyond a double's cents
        {"CHECK", "-999999999999999.99", "99999999999999999", ""},
        {"CHECK", "-9007199254740993.01", "", "(FITID 1): \"-9007199254740993.01\" is no amount"},
        {"CHECK", "-20.505", "", "(FITID 1): an amount with more than two decimals"},
        {"CHECK", "-20.5000001", "", "(FITID 1): an amount with more than two decimals"},
        {"CHECK", "-20.500", "2050", ""}, // zeros past the cents are no third decimal
        {"CHECK", "-20,50", "2050", ""},  // the decimal comma that OFX allows
        {"CHECK", "-.75", "75", ""},
        {"CHECK", "-1", "100", ""},
        {"CHECK", "-1e3", "", "\"-1e3\" is no amount"},
        {"POS", "", "", "(FITID 1): no amount (no TRNAMT in the file's text)"},
    };
    for (const auto &c : cases)
        for (bool xml : {false, true}) {
            // Both forms carry the same transaction and must give the same cents or the same
            // message; form names the one that failed.
            std::string data =
                xml ? xml_ofx(c.type, c.amount)
                    : ofx(bank("1", "20261101", "20261130",
                               trn(c.type, "20261102", c.amount, "1", "<CHECKNUM>101")));
            statement_result r = read_statement(data);
            const char *form = xml ? "XML" : "SGML";
            EXPECT_EQ(r.read, c.cents[0] != '\0') << form << " " << c.amount << ": " << r.err;
            if (c.cents[0] != '\0') {
                EXPECT_EQ(r.shown, std::string("[ 2026-11-01~2026-11-30 1/0] 101=") + c.cents +
                                       "@2026-11-02 ")
                    << form << " " << c.amount;
            }
            EXPECT_NE(r.err.find(c.err), std::string::npos)
                << form << " " << c.amount << ": " << r.err;
        }
}

// Bytes 80 and 92 are the euro sign and the right quote in Windows-1252 but control characters in
// Latin-1, so the name comes out right only if the declared encoding is followed.
TEST(Statements, AnXmlStatementInWindows1252ArrivesAsItsCharacters)
{
    // The literal is split after \x92 because the B of BRIEN is a hex digit and would otherwise be
    // taken into the escape.
    std::string data = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<?OFX OFXHEADER=\"200\" "
                       "VERSION=\"211\"?>\n<OFX><BANKMSGSRSV1><STMTTRNRS><TRNUID>1</TRNUID>"
                       "<STMTRS><CURDEF>USD</CURDEF><BANKACCTFROM><BANKID>1</BANKID><ACCTID>1"
                       "</ACCTID><ACCTTYPE>CHECKING</ACCTTYPE></BANKACCTFROM><BANKTRANLIST>"
                       "<DTSTART>20261101</DTSTART><DTEND>20261130</DTEND><STMTTRN><TRNTYPE>CHECK"
                       "</TRNTYPE><DTPOSTED>20261102</DTPOSTED><TRNAMT>-5.00</TRNAMT><FITID>1"
                       "</FITID><CHECKNUM>101</CHECKNUM><NAME>O\x92"
                       "BRIEN \x80 CAF\xC9</NAME>"
                       "</STMTTRN></BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
    // Read here directly, since read_statement's text does not show a check's name.
    char path[] = "/tmp/veldran-statement-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_EQ(write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    close(fd);
    struct bank_columns columns {};
    struct statements all;
    EXPECT_TRUE(statement_read(path, &columns, DATES_AS_WRITTEN, stdin, &all, stderr));
    unlink(path);
    ASSERT_EQ(all.checks.size(), 1u);
    EXPECT_STREQ(all.checks[0].name, "O’BRIEN € CAFÉ");
}

// A pattern without a star must equal the payee, so CITY WATER does not match CITY WATER CO. A
// star also takes no text at all, which is why "*" matches an empty payee. Case is ignored beyond
// ASCII too: "*müller" finds MÜLLER.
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

// text_utf8 trims blanks and tabs at both ends and converts a byte that is not valid UTF-8 as
// Latin-1: C9 becomes the two bytes of É, while C3 A9 is already é and is left alone.
TEST(Text, BankTextBecomesUtf8AndNumbersShareAKey)
{
    char text[16];
    text_utf8(text, sizeof text, "  REN\xC9\t ", 8);
    EXPECT_STREQ(text, "RENÉ");
    text_utf8(text, sizeof text, "CAF\xC3\xA9", 5);
    EXPECT_STREQ(text, "CAFé") << "UTF-8 stays as it is";
    // The size of 6 includes the terminator, which leaves 5 bytes. Two characters of 2 bytes fit;
    // the third would be cut in half, so it is dropped whole and 4 bytes remain.
    text_utf8(text, 6, "\xC3\xA9\xC3\xA9\xC3\xA9", 6);
    EXPECT_STREQ(text, "éé") << "cut at a character's end";
    char a[16], b[16];
    // Leading zeros and surrounding blanks do not count, so a bank's "0000000103" and a typed "
    // 103 " meet on one key.
    number_key("0000000103", a, sizeof a);
    number_key(" 103 ", b, sizeof b);
    EXPECT_STREQ(a, b);
    number_key("ab1", a, sizeof a);
    EXPECT_STREQ(a, "AB1");
    // Stripping its zeros would leave nothing of "0", so it gets a key of its own instead of an
    // empty one.
    number_key("0", a, sizeof a);
    EXPECT_STREQ(a, "#0");
}

} // namespace
