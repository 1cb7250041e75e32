// test_cal_sheet.cpp — veldran-cal on a stock of VELDRAN.STK: the page of the whole sheet
// for both sample stocks read back through the bridge's reader, the specimen check at a
// place of the sheet, and the command lines refused with status 2.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "cal_page.h"
#include "cal_test_run.h"
#include "check_form.h"
#include "check_layout.h"
#include "pdf_interpret.h"
#include "test_support.h"

namespace {

// VELDRAN_SAMPLE has to be a string literal, since it is joined to "/" at compile time.
std::string sample(const char *name) { return slurp(std::string(VELDRAN_SAMPLE "/") + name); }

// cal_sheet as the program sets it up for the stock file at path, on letter paper.
void use_stock(const std::string &path)
{
    // The reader's reason for refusing a stock lands here and becomes the failure text.
    // ASSERT_TRUE returns from this helper only, so a caller runs on after a failure.
    char problem[STOCK_PROBLEM_SIZE];
    ASSERT_TRUE(read_stock(path.c_str(), &cal_sheet.stock, problem, sizeof problem)) << problem;
    cal_sheet.rows = stock_paper_rows(STOCK_PAPER_LETTER);
    // Each call puts the place back to 1, so a test that wants another place sets it after this
    // call.
    cal_sheet.place = 1;
}

// Runs a writer against a stream in memory and returns the bytes. The writer answers true for
// failure, so callers turn other kinds of result into that form.
std::string written(bool (*write)(FILE *))
{
    char *data = nullptr;
    size_t size = 0;
    FILE *mem = open_memstream(&data, &size);
    EXPECT_FALSE(write(mem));
    // open_memstream settles data and size only on a flush or close, so the close comes before the
    // copy. The buffer is then the caller's to free.
    fclose(mem);
    std::string bytes(data, size);
    free(data);
    return bytes;
}

class CalSheet : public InFreshFolder {
  protected:
    void TearDown() override
    {
        // cal_sheet is global: without this reset one test's stock and place would carry over into
        // the next.
        cal_sheet = {};
        InFreshFolder::TearDown();
    }
};

TEST_F(CalSheet, ThePageOfEachSampleShowsEveryPlaceAndStubWhereItPrints)
{
    for (const char *name : {"3-per-page.STK", "voucher-top.STK"}) {
        SCOPED_TRACE(name);
        spill("VELDRAN.STK", sample(name));
        use_stock("VELDRAN.STK");
        std::string job = written([](FILE *f) { return cal_page(f) < 0; });
        // rfind with position 0 tests the start of the job only, so the paper setup must come
        // before anything else.
        EXPECT_EQ(job.rfind("\033&l2A\033&l0L\033&l12D", 0), 0u);
        // The reader is handed A4, yet the page must come out 11 inches high: the size set in the
        // job itself has to win.
        pdf_result r = pdf_interpret(job, pdf_a4());
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.warnings.empty()) << r.warnings.at(0);
        ASSERT_EQ(r.pages.size(), 1u);
        const pdf_page &page = r.pages[0];
        EXPECT_EQ(page.height, 11.0);
        const pdf_paper paper = pdf_letter();
        const check_stock &s = cal_sheet.stock;
        for (int place = 1; place <= s.places; place++) {
            int first = stock_place_row(&s, place);
            std::string top = "PLACE" + std::to_string(place) + "OF" + std::to_string(s.places) +
                              ":ROW" + std::to_string(first);
            // Only the start of the text is compared, because more may follow on the row. The
            // expected text has no blanks: the second place of three begins "PLACE2OF3:ROW".
            EXPECT_EQ(pdf_text_at(page, paper, first, CAL_FIRST_COL + 3).substr(0, top.size()),
                      top);
            std::string end = "ENDOFPLACE" + std::to_string(place);
            if (first + s.pitch - 1 >= cal_sheet.rows - 2)
                continue; // the paper ends first: the last third of a sheet of three
            EXPECT_EQ(pdf_text_at(page, paper, first + s.pitch - 1, CAL_FIRST_COL + 3)
                          .substr(0, end.size()),
                      end);
        }
        // Indexed by the stub's field number, so the order here must follow the numbering of the
        // fields.
        static const char *const names[] = {"NUMBER", "DATE", "PAYEE",  "AMOUNT",
                                            "WORDS",  "MEMO", "BALANCE"};
        for (int i = 0; i < s.stubs; i++) {
            std::string want = names[s.stub[i].field];
            EXPECT_EQ(pdf_text_at(page, paper, s.stub[i].row, s.stub[i].col).substr(0, want.size()),
                      want)
                << "row " << s.stub[i].row;
        }
        // The grid goes down the whole sheet: the last row is the units of the columns.
        EXPECT_EQ(pdf_text_at(page, paper, cal_sheet.rows - 1, CAL_FIRST_COL).substr(0, 5),
                  "67890");
        EXPECT_EQ(pdf_text_at(page, paper, 100, CAL_LEFT_EVEN).substr(0, 3), "100");
    }
}

// Runs the program twice in one folder, then builds the same two specimens in process and compares
// bytes. PRN collects both runs, so the expected content is the voucher job followed by the
// third-place job.
TEST_F(CalSheet, TheSpecimenAtAPlaceIsTheCheckWritersJobThere)
{
    spill("VELDRAN.CFG", sample("VELDRAN.CFG"));
    spill("VELDRAN.STK", sample("voucher-top.STK"));
    cal_ran r = cal_run("--check --place 1");
    ASSERT_EQ(r.status, 0) << r.err;
    spill("VELDRAN.STK", sample("3-per-page.STK"));
    r = cal_run("--check --place 3");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string prn = slurp("PRN");

    static check_layout layout;
    ASSERT_EQ(read_config(&layout), 0);
    auto specimen = [](FILE *f) {
        form c;
        cal_specimen_texts(&c);
        return cal_specimen_job(f, &layout, &c);
    };
    spill("VELDRAN.STK", sample("voucher-top.STK"));
    use_stock("VELDRAN.STK");
    std::string voucher = written(specimen);
    EXPECT_NE(voucher.find("1234.56 SAMPLE"), std::string::npos) << "the balance stub";
    spill("VELDRAN.STK", sample("3-per-page.STK"));
    use_stock("VELDRAN.STK");
    // Must follow use_stock, which has just set the place to 1.
    cal_sheet.place = 3;
    std::string third = written(specimen);
    EXPECT_EQ(prn, voucher + third);
    pdf_result pages = pdf_interpret(third, pdf_letter());
    ASSERT_EQ(pages.pages.size(), 1u);
    // The third place starts below two places of 44 rows, hence 88 added to the layout's own date
    // row.
    EXPECT_EQ(pdf_text_at(pages.pages[0], pdf_letter(), 88 + layout.date_row, layout.date_col),
              "12/31SAMPLE");
}

// Each case gives the stock's text, the arguments and the start of the expected message; a null
// stock means that no stock file exists. Place 5 fails the option's own range of 1 to 4, while
// place 4 passes it and is refused by the sheet of three.
TEST_F(CalSheet, AStockThatDoesNotFitTheCommandLineIsRefusedAndNothingPrinted)
{
    spill("VELDRAN.CFG", sample("VELDRAN.CFG"));
    const struct {
        const char *stock, *args, *said;
    } cases[] = {
        {"sheet 3 44\nshet\n", "", "veldran-cal: VELDRAN.STK:2: unknown setting shet\n"},
        {"paper legal\n", "--paper a4",
         "veldran-cal: --paper a4: VELDRAN.STK is for legal paper\n"},
        {"sheet 3 44\n", "--check --place 4",
         "veldran-cal: --place 4: the sheet of VELDRAN.STK has 3 places\n"},
        {nullptr, "--check --place 2",
         "veldran-cal: --place 2: there is no VELDRAN.STK in this folder\n"},
        {"sheet 3 44\n", "--place 2", "veldran-cal: option '--place' goes with --check\n"},
        {"sheet 3 44\n", "--check --place 5",
         "veldran-cal: '--place' takes a place from 1 to 4, not '5'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args);
        // The cases share one folder, so the previous stock is removed first; otherwise the case
        // without a stock would find it.
        unlink("VELDRAN.STK");
        if (c.stock != nullptr)
            spill("VELDRAN.STK", c.stock);
        cal_ran r = cal_run(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.substr(0, std::string(c.said).size()), c.said);
        // PRN is never cleared between cases, so a job printed by one would fail the later ones
        // too.
        EXPECT_EQ(access("PRN", F_OK), -1);
    }
}

} // namespace
