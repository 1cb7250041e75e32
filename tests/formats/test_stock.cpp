// test_stock.cpp — VELDRAN.STK's reader over good files and every fault it names, and
// VELDRAN.POS read and replaced whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "check_stock.h"
#include "sheet_place.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and one stock that its reads share. Paths are passed in
// full, so the working directory stays where it is.
class Stock : public testing::Test {
  protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/veldran-stock-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }
    // Writes the text under the given name, replacing what an earlier case left there, and returns
    // the full path for the reader.
    std::string put(const std::string &text, const std::string &name = "VELDRAN.STK")
    {
        std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The problem of reading text, "" when it reads.
    std::string problem(const std::string &text)
    {
        // Starts empty because the check below ties the two results together: a read succeeds
        // exactly when no problem text was written.
        char why[STOCK_PROBLEM_SIZE] = "";
        bool read = read_stock(put(text).c_str(), &stock, why, sizeof why);
        EXPECT_EQ(read, why[0] == '\0') << why;
        return why;
    }
    fs::path dir;
    // Not cleared between calls of problem(), so a later read in the same test also shows whether
    // read_stock drops the earlier settings.
    check_stock stock{};
};

TEST_F(Stock, EveryFaultIsToldWithItsLine)
{
    std::string stubs;
    for (int i = 0; i < 33; i++)
        stubs += "stub memo " + std::to_string(i) + " 5\n";
    // Rows count from 0, so a paper of 126 rows ends at row 125. Place 4 of "4 44 0" begins at 0 +
    // 3 * 44 = 132, and place 3 of "3 44 38" at 38 + 2 * 44 = 126, the first row off the paper.
    // The fault is told at the sheet or stub line even where the paper line comes after it.
    struct {
        std::string text, problem;
    } cases[] = {
        {"shet 3 44\n", "VELDRAN.STK:1: unknown setting shet"},
        {"# three\n\nSheet 3 44\n", "VELDRAN.STK:3: unknown setting Sheet"},
        {"sheet 5 44\n", "VELDRAN.STK:1: PLACES must be 1 to 4, not 5"},
        {"sheet 0 44\n", "VELDRAN.STK:1: PLACES must be 1 to 4, not 0"},
        {"sheet 3\n", "VELDRAN.STK:1: sheet needs PLACES PITCH [FIRST]"},
        {"sheet 3 44 0 9\n", "VELDRAN.STK:1: sheet needs PLACES PITCH [FIRST]"},
        {"sheet 3 0\n", "VELDRAN.STK:1: PITCH must be 1 to 9999 rows, not 0"},
        {"sheet 3 4.5\n", "VELDRAN.STK:1: PITCH must be 1 to 9999 rows, not 4.5"},
        {"sheet 3 44 -1\n", "VELDRAN.STK:1: FIRST must be 0 to 9999 rows, not -1"},
        {"sheet 3 44 10000\n", "VELDRAN.STK:1: FIRST must be 0 to 9999 rows, not 10000"},
        {"sheet 2 44\nsheet 2 44\n", "VELDRAN.STK:2: sheet is given twice"},
        {"stub cheque 1 2\n", "VELDRAN.STK:1: FIELD must be number, date, payee, amount, "
                              "words, memo or balance, not cheque"},
        {"stub memo 1\n", "VELDRAN.STK:1: stub needs FIELD ROW COL"},
        {"stub memo x 1\n", "VELDRAN.STK:1: ROW must be 0 to 9999, not x"},
        {"stub memo 1 99999\n", "VELDRAN.STK:1: COL must be 0 to 9999, not 99999"},
        {stubs, "VELDRAN.STK:33: more than 32 stubs"},
        {"paper tabloid\n", "VELDRAN.STK:1: paper needs letter, a4 or legal"},
        {"paper\n", "VELDRAN.STK:1: paper needs letter, a4 or legal"},
        {"paper a4\npaper a4\n", "VELDRAN.STK:2: paper is given twice"},
        {"sheet 4 44 0\npaper letter\n",
         "VELDRAN.STK:1: place 4 begins at row 132, off the letter paper's 126 rows"},
        {"paper a4\n\nstub memo 134 3\n",
         "VELDRAN.STK:3: a stub at row 134 is off the a4 paper's 134 rows"},
        {"sheet 3 44 38\npaper letter\n",
         "VELDRAN.STK:1: place 3 begins at row 126, off the letter paper's 126 rows"},
        {"# " + std::string(200, 'x') + "\n",
         "VELDRAN.STK:1: the line is longer than 200 characters"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(problem(c.text), c.problem) << c.text;
        EXPECT_FALSE(stock.given) << "a stock with a fault is no stock";
    }
}

TEST_F(Stock, AFolderIsNoStockFileAndNoFileIsNoStock)
{
    char why[STOCK_PROBLEM_SIZE] = "";
    // A missing file is a success with given left false; only a file that is there but cannot be
    // read is a failure. The message names the file without its folder.
    EXPECT_TRUE(read_stock((dir / "VELDRAN.STK").c_str(), &stock, why, sizeof why));
    EXPECT_FALSE(stock.given);
    fs::create_directory(dir / "VELDRAN.STK");
    EXPECT_FALSE(read_stock((dir / "VELDRAN.STK").c_str(), &stock, why, sizeof why));
    EXPECT_STREQ(why, "VELDRAN.STK: Is a directory");
}

TEST_F(Stock, SettingsWithCommentsBlanksAndDosLineEnds)
{
    // Mixes tabs, doubled blanks, a comment after values and a last line with no newline; none of
    // them may change what is read.
    EXPECT_EQ(problem("# a sheet\r\n\tsheet  3\t44 6 # three\r\npaper legal\r\n"
                      "stub balance 100 62\r\nstub words 110 5"),
              "");
    EXPECT_TRUE(stock.given);
    EXPECT_EQ(stock.places, 3);
    EXPECT_EQ(stock.pitch, 44);
    EXPECT_EQ(stock.first, 6);
    EXPECT_EQ(stock.paper, STOCK_PAPER_LEGAL);
    ASSERT_EQ(stock.stubs, 2);
    EXPECT_EQ(stock.stub[0].field, STUB_BALANCE);
    EXPECT_EQ(stock.stub[1].field, STUB_WORDS);
    EXPECT_EQ(stock.stub[1].row, 110);
    EXPECT_EQ(stock.stub[1].col, 5);
    // Places count from 1, so the third is two pitches below the first: 6 + 88 = 94.
    EXPECT_EQ(stock_place_row(&stock, 3), 6 + 2 * 44);
    // Read into the same stock as the sheet of three above: its places, pitch and first row must
    // not carry over.
    EXPECT_EQ(problem("paper a4\n"), "");
    EXPECT_EQ(stock.places, 1) << "no sheet line: one place at the top";
    EXPECT_EQ(stock_place_row(&stock, 1), 0);
}

TEST_F(Stock, ThePlaceFileGivesAPlaceOfTheSheetOrAFreshOne)
{
    std::string path = (dir / "VELDRAN.POS").string();
    EXPECT_EQ(place_read(path.c_str(), 3), 1) << "no file";
    // On a sheet of three, a number outside 1 to 3 gives place 1, and so does text with anything
    // but a line end after the number, as in "2x".
    struct {
        const char *text;
        int place;
    } cases[] = {{"2\r\n", 2}, {"3", 3},    {"4\r\n", 1}, {"0\n", 1},
                 {"-2\n", 1},  {"2x\n", 1}, {"", 1},      {"x", 1}};
    for (const auto &c : cases) {
        put(c.text, "VELDRAN.POS");
        EXPECT_EQ(place_read(path.c_str(), 3), c.place) << c.text;
    }
}

TEST_F(Stock, ThePlaceFileIsReplacedWholeOrLeftAsItWas)
{
    std::string path = (dir / "VELDRAN.POS").string();
    // place_write returns 0 or an errno value, and the second write shows that an existing file is
    // replaced.
    ASSERT_EQ(place_write(path.c_str(), 3), 0);
    EXPECT_EQ(place_read(path.c_str(), 3), 3);
    ASSERT_EQ(place_write(path.c_str(), 2), 0);
    EXPECT_EQ(place_read(path.c_str(), 3), 2);
    // The new text goes through a file beside the real one, which must be gone once the write
    // succeeds.
    EXPECT_FALSE(fs::exists(path + ".new"));
    // The inner folder x keeps the blocking folder from being empty, so a plain remove cannot
    // clear it away either.
    fs::create_directories(path + ".new/x"); // the file beside it cannot be written
    EXPECT_EQ(place_write(path.c_str(), 1), EISDIR);
    // Still the 2 of the last good write, not the 1 that failed.
    EXPECT_EQ(place_read(path.c_str(), 3), 2);
}

} // namespace
