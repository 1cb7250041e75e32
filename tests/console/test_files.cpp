// test_files.cpp — DOS text streams, the printer file PRN and the keyboard line input.
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "console_test.h"
#include "test_support.h"

using namespace std::string_literals;

namespace {

using Files = InFreshFolder;

TEST_F(Files, TextWriteEndsLinesWithCrLfAndAppendAddsAtTheEnd)
{
    FILE *f = dos_fopen("T.TXT", "w");
    ASSERT_NE(f, nullptr);
    fprintf(f, "one\ntwo\n");
    ASSERT_EQ(fclose(f), 0);
    f = dos_fopen("T.TXT", "a");
    ASSERT_NE(f, nullptr);
    fprintf(f, "%-4s|\n", "x");
    ASSERT_EQ(fclose(f), 0);
    EXPECT_EQ(slurp("T.TXT"), "one\r\ntwo\r\nx   |\r\n");
}

TEST_F(Files, TextReadDropsEveryCrAndStopsAtCtrlZ)
{
    spill("T.TXT", "ab\r\ncd\r\r\nlast\x1a"
                   "after\r\n");
    FILE *f = dos_fopen("T.TXT", "r");
    ASSERT_NE(f, nullptr);
    char line[40];
    std::string got;
    while (fgets(line, sizeof line, f) != nullptr)
        got += std::string("[") + line + "]";
    fclose(f);
    EXPECT_EQ(got, "[ab\n][cd\n][last]");
}

TEST_F(Files, BinaryReadKeepsTheBytes)
{
    spill("B.BIN", "1\r\n2\x1a"
                   "3");
    FILE *f = dos_fopen("B.BIN", "rb");
    ASSERT_NE(f, nullptr);
    char bytes[16] = {};
    size_t n = fread(bytes, 1, sizeof bytes, f);
    fclose(f);
    EXPECT_EQ(std::string(bytes, n), std::string("1\r\n2\x1a"
                                                 "3"));
}

TEST_F(Files, CloseReportsAWriteThatDidNotReachTheDisk)
{
    FILE *f = dos_fopen("/dev/full", "a");
    ASSERT_NE(f, nullptr);
    fprintf(f, "a line\n");
    errno = 0;
    EXPECT_EQ(fclose(f), EOF);
    EXPECT_EQ(errno, ENOSPC);
}

TEST_F(Files, MissingFileGivesNull)
{
    EXPECT_EQ(dos_fopen("NONE.TXT", "r"), nullptr);
    EXPECT_EQ(dos_fopen("no/such/folder/T.TXT", "w"), nullptr);
}

TEST_F(Files, PrinterAppendsBytesUnchangedAndAtOnce)
{
    spill("PRN", "old|");
    ASSERT_GT(fprintf(stdprn, "\033E\n%d\r", 5), 0);
    // Unbuffered: the bytes are in the file before anything is flushed or closed.
    EXPECT_EQ(slurp("PRN"), "old|\033E\n5\r");
}

TEST_F(Files, PrinterFailureIsReportedAndTheNextWriteOpensPrnAgain)
{
    ASSERT_EQ(mkdir("PRN", 0755), 0); // a folder cannot be printed on
    errno = 0;
    EXPECT_LT(fprintf(stdprn, "job"), 0);
    EXPECT_TRUE(ferror(stdprn));
    EXPECT_EQ(errno, EISDIR);

    ASSERT_EQ(rmdir("PRN"), 0); // the user fixes the printer
    clearerr(stdprn);
    EXPECT_EQ(fprintf(stdprn, "job"), 3);
    EXPECT_EQ(slurp("PRN"), "job");
}

TEST_F(Files, LineInputBackspaceReachesBackOverAWrap)
{
    window(20, 12, 23, 14); // four columns
    console_type("abcde\b\b\b\r");
    char line[40];
    ASSERT_NE(fgets(line, 40, stdin), nullptr);
    EXPECT_STREQ(line, "ab\n");
    EXPECT_EQ(console_row_text(12, 20, 23), "ab  ");
    EXPECT_EQ(console_row_text(13, 20, 23), "    ");
}

TEST_F(Files, EveryWaitForAKeyEndsTheJobOnPrn)
{
    fprintf(stdprn, "first");
    console_type("k");
    EXPECT_EQ(getch(), 'k');
    // PRN was let go at the key wait: a reader of a pipe has its end of file, and the
    // next job opens PRN again.
    ASSERT_EQ(rename("PRN", "PRN.1"), 0);
    fprintf(stdprn, "second");
    EXPECT_EQ(slurp("PRN.1"), "first");
    EXPECT_EQ(slurp("PRN"), "second");
}

TEST_F(Files, APrinterThatIsNotThereFailsAtOnce)
{
    // A pipe into a spooler that is not running: no reader, no waiting.
    ASSERT_EQ(mkfifo("PRN", 0600), 0);
    errno = 0;
    EXPECT_LT(fprintf(stdprn, "job"), 0);
    EXPECT_EQ(errno, ENXIO);
    clearerr(stdprn);

    // A link to an unplugged device is not made into a file where the device was.
    ASSERT_EQ(unlink("PRN"), 0);
    ASSERT_EQ(mkdir("dev", 0755), 0);
    ASSERT_EQ(symlink("dev/lp0", "PRN"), 0);
    errno = 0;
    EXPECT_LT(fprintf(stdprn, "job"), 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_NE(access("dev/lp0", F_OK), 0);
}

TEST_F(Files, LineInputEchoesEditsAndLeavesTheRestOfALongLine)
{
    window(20, 12, 60, 14);
    console_type("abX\bc\x1b\0;d\0\xff\r"s);   // ESC and F1 do nothing, Backspace edits, Ø rings
    console_type(std::string(45, 'z') + "\r"); // longer than the limit of 40
    char line[40];
    ASSERT_NE(fgets(line, 40, stdin), nullptr);
    EXPECT_STREQ(line, "abcd\n");
    EXPECT_EQ(console_row_text(12, 20, 25), "abcd  ");
    EXPECT_EQ(console_events(), std::vector<std::string>{"bell"});
    EXPECT_EQ(wherey(), 2); // Enter moves to the next row of the window
    ASSERT_NE(fgets(line, 40, stdin), nullptr);
    EXPECT_EQ(std::string(line), std::string(39, 'z'));
    ASSERT_NE(fgets(line, 40, stdin), nullptr);
    EXPECT_EQ(std::string(line), std::string(6, 'z') + "\n");
}

} // namespace
