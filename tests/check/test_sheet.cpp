// test_sheet.cpp — checks on a stock of VELDRAN.STK: each place of the two sample stocks
// and their stubs where the stock file puts them, read back through the bridge's reader;
// the next place across printed, failed, cancelled and retried checks and a new run; the
// load panel's place line and keys.
#include <sys/stat.h>
#include <sys/wait.h>

#include "check_sheet.h"
#include "pdf_interpret.h"
#include "print_fixture.h"
#include "sheet_place.h"

namespace {

class Sheet : public PrintFolder {
  protected:
    void TearDown() override
    {
        printer_stock = check_stock{};
        sheet_place = 1;
        PrintFolder::TearDown();
    }
    // The sample copied in as VELDRAN.STK and read as at start-up.
    void use_sample(const char *name)
    {
        spill("VELDRAN.STK", slurp(std::string(VELDRAN_SAMPLE "/") + name));
        start_stock();
        ASSERT_TRUE(printer_stock.given) << name;
    }
    std::string place_file() { return slurp(place_name); }
};

std::string without_blanks(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// Each text of the job where the stock and the layout put it: it starts there, on a
// letter page although the bridge was set up for A4, so the job's page size is honoured.
void expect_placed(const std::string &prn, const check_stock &stock, int place, const form &c,
                   const char *balance)
{
    pdf_result r = pdf_interpret(prn, pdf_a4());
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.pages.size(), 1u);
    const pdf_page &page = r.pages[0];
    EXPECT_EQ(page.width, 8.5);
    EXPECT_EQ(page.height, 11.0);
    const pdf_paper paper = pdf_letter();
    int top = stock_place_row(&stock, place);
    const check_layout &l = printer_layout;
    struct {
        int row, col;
        const char *text;
    } fields[STOCK_STUBS_MAX + 5] = {{top + l.date_row, l.date_col, c.date},
                                     {top + l.pay_row, l.pay_col, c.payee},
                                     {top + l.pay_row, l.num_col, c.dollars},
                                     {top + l.eng_row, l.eng_col, c.amount},
                                     {top + l.memo_row, l.memo_col, c.item}};
    int n = 5;
    const char *stub_text[] = {c.number, c.date, c.payee, c.dollars, c.amount, c.item, balance};
    for (int i = 0; i < stock.stubs; i++, n++)
        fields[n] = {stock.stub[i].row, stock.stub[i].col, stub_text[stock.stub[i].field]};
    for (int i = 0; i < n; i++) {
        std::string want = without_blanks(fields[i].text);
        std::string got = pdf_text_at(page, paper, fields[i].row, fields[i].col);
        EXPECT_EQ(got.substr(0, want.size()), want)
            << "place " << place << ", row " << fields[i].row << ", col " << fields[i].col;
    }
}

TEST_F(Sheet, EveryPlaceOfBothSamplesPrintsWhereTheStockFileSays)
{
    for (const char *sample : {"3-per-page.STK", "voucher-top.STK"}) {
        use_sample(sample);
        for (int place = 1; place <= printer_stock.places; place++) {
            SCOPED_TRACE(std::string(sample) + ", place " + std::to_string(place));
            clear_prn();
            sheet_place = place;
            enter("1041", "46.52", "FORTY-SIX AND 52/100 DOLLARS", "RENT MARCH", "CITY WATER");
            console_type(" ");
            ASSERT_EQ(print_check(&s), 0);
            std::string prn = slurp("PRN");
            EXPECT_EQ(prn.rfind("\033&l2A\033&l0L\033&l12D", 0), 0u) << "the page size first";
            char balance[24];
            money_text(s.balance, balance, sizeof balance);
            expect_placed(prn, printer_stock, place, s.check, balance);
        }
    }
    EXPECT_GT(printer_stock.stubs, 0) << "the voucher's stubs were looked at";
}

TEST_F(Sheet, TheNextPlaceGoesOnAfterAPrintedCheckAndRoundTheSheet)
{
    use_sample("3-per-page.STK");
    EXPECT_EQ(sheet_place, 1);
    EXPECT_FALSE(exists(place_name));
    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
    for (const char *next : {"2\r\n", "3\r\n", "1\r\n"}) {
        console_type(" ");
        ASSERT_EQ(print_check(&s), 0);
        EXPECT_EQ(place_file(), next);
        EXPECT_EQ(sheet_place, next[0] - '0');
    }
}

TEST_F(Sheet, APlaceIsFreeAfterAFailureThatSentNothingAndUsedAfterOneThatSentAByte)
{
    use_sample("3-per-page.STK");
    sheet_place = 2;
    ASSERT_EQ(mkdir("PRN", 0755), 0); // nothing can be sent
    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
    console_type(" rn"); // a retry, then the cancel
    EXPECT_EQ(print_check(&s), 1);
    EXPECT_EQ(sheet_place, 2);
    EXPECT_EQ(place_file(), "2\r\n");
    ASSERT_EQ(rmdir("PRN"), 0);

    // A job cut off in its first row: cancelled, that place of the sheet is spoiled; sent
    // again at R onto what it left, the check is printed there once.
    for (char key : {'n', 'r'}) {
        SCOPED_TRACE(key);
        sheet_place = 2;
        spill(place_name, "2\r\n");
        clear_prn();
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            run_cut_off(s, 30, {"", "", "", 0, key, true, true});
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), key == 'n' ? 1 : 0);
        EXPECT_EQ(place_file(), "3\r\n");
    }
}

TEST_F(Sheet, ANewRunGoesOnAtThePlaceFileAndThePanelChoosesAnother)
{
    spill(place_name, "2\r\n");
    use_sample("3-per-page.STK");
    EXPECT_EQ(sheet_place, 2);
    enter("7", "46.52", "FORTY-SIX AND 52/100 DOLLARS");
    std::vector<std::string> lines;
    console_on_key([&] { lines.push_back(console_row_text(15, 11, 69)); });
    console_type("4"); // no place of this sheet: it loads the check as any key does
    ASSERT_EQ(print_check(&s), 0);
    console_on_key(nullptr);
    ASSERT_GE(lines.size(), 1u);
    EXPECT_NE(lines[0].find("PLACE 2 OF 3: LOAD THE SHEET WITH ITS FIRST CHECK USED"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(sheet_place, 3) << "4 loaded the check at place 2";
    EXPECT_EQ(place_file(), "3\r\n");

    // The keys choose before the check is printed: 3 then 1, then any key.
    clear_prn();
    lines.clear();
    console_on_key([&] { lines.push_back(console_row_text(15, 11, 69)); });
    console_type("31 ");
    ASSERT_EQ(print_check(&s), 0);
    console_on_key(nullptr);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], lines[1]) << "3 was the place already";
    EXPECT_NE(lines[1].find("PLACE 3 OF 3: LOAD THE SHEET WITH ITS FIRST 2 CHECKS USED"),
              std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("PLACE 1 OF 3: LOAD A NEW SHEET"), std::string::npos) << lines[2];
    EXPECT_EQ(place_file(), "2\r\n");
    EXPECT_NE(slurp("PRN").find("\033&a5R"), std::string::npos) << "place 1: the layout's rows";
}

TEST_F(Sheet, AStockFaultOrAnotherPaperEndsTheRunWithStatus2)
{
    spill("VELDRAN.STK", "sheet 3 44\nshet 2\n");
    EXPECT_EXIT(start_stock(), testing::ExitedWithCode(2),
                "veldran: VELDRAN.STK:2: unknown setting shet");
    spill("VELDRAN.STK", "paper legal\n");
    printer_settings.paper = PRINT_PAPER_A4;
    printer_settings.paper_given = true;
    EXPECT_EXIT(start_stock(), testing::ExitedWithCode(2),
                "veldran: --paper a4: VELDRAN.STK is for legal paper");
    printer_settings.paper = PRINT_PAPER_LEGAL;
    start_stock();
    printer_settings.paper_given = false;
    start_stock();
    EXPECT_EQ(printer_settings.paper, PRINT_PAPER_LEGAL) << "the service asks for the stock's";
    printer_settings.paper = PRINT_PAPER_LETTER;
}

} // namespace
