// pdf_test_reader.cpp — the PCL reader alone: placement after a reset, the commands it
// follows, the sequences it passes over or drops, the page breaks, the jobs it holds back
// until their end and the streams it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "pdf_interpret.h"
#include "pdf_test_support.h"

static const double near = 1e-9;

static pdf_result read_letter(const std::string &bytes)
{
    return pdf_interpret(bytes, pdf_letter());
}

// A job as the check writer ends it: with the printer reset.
static pdf_result read_job(const std::string &bytes) { return read_letter(bytes + "\033E"); }

static std::string page_text(const pdf_page &page)
{
    std::string text;
    for (const pdf_glyph &g : page.glyphs)
        text += static_cast<char>(g.byte);
    return text;
}

TEST(PdfReader, FirstCharacterOfTheCheckJobSitsWhereThePrinterPutsIt)
{
    pdf_result r = read_job("\033&l0L\033&l12D\033&a5R\033&a12CA");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.pages.size(), 1u);
    const pdf_glyph &g = r.pages[0].glyphs.at(0);
    EXPECT_NEAR(g.x, 1.45, near);
    EXPECT_NEAR(g.y, 0.5 + 0.75 / 12 + 5.0 / 12, near); // 0.979 in
    EXPECT_NEAR(g.points, 12, near);
}

struct placement_case {
    const char *name, *bytes;
    size_t glyph;
    double x, y, points;
};

TEST(PdfReader, PlacementTable)
{
    const double pitch_hmi = 1 / 16.66, pitch_points = 120 / 16.66;
    const placement_case cases[] = {
        {"defaults after a reset", "A", 0, 0.25, 0.625, 12},
        {"relative row down", "\033&l12D\033&a5R\033&a+2RA", 0, 0.25, 0.5625 + 7.0 / 12, 12},
        {"relative row up", "\033&l12D\033&a5R\033&a-2RA", 0, 0.25, 0.5625 + 3.0 / 12, 12},
        {"relative column", "\033&a10C\033&a-3CA", 0, 0.95, 0.625, 12},
        {"fractional column", "\033&a2.5CA", 0, 0.5, 0.625, 12},
        {"fractional row", "\033&l12D\033&a1.5RA", 0, 0.25, 0.5625 + 1.5 / 12, 12},
        {"next cell", "AB", 1, 0.35, 0.625, 12},
        {"column set before the pitch keeps its place", "\033&a10C\033(s16.66HA", 0, 1.25, 0.625,
         pitch_points},
        {"compressed cells", "\033&a10C\033(s16.66HAB", 1, 1.25 + pitch_hmi, 0.625, pitch_points},
        {"column counted in compressed cells", "\033(s16.66H\033&a10CA", 0, 0.25 + 10 * pitch_hmi,
         0.625, pitch_points},
        {"back to ten", "\033(s16.66HA\033(s10HB", 1, 0.25 + pitch_hmi, 0.625, 12},
        {"unaccepted spacing ignored", "\033&l5D\033&a1RA", 0, 0.25, 0.5 + 0.75 / 6 + 1.0 / 6, 12},
        {"spacing alone does not move the cursor", "\033&l12DA", 0, 0.25, 0.625, 12},
        {"CR LF", "AB\r\nC", 2, 0.25, 0.625 + 1.0 / 6, 12},
        {"LF keeps the column", "AB\nC", 2, 0.45, 0.625 + 1.0 / 6, 12},
        {"combined parameters", "\033&l0l12D\033&a5r12CA", 0, 1.45, 0.5625 + 5.0 / 12, 12},
        {"pitch 0 ignored", "\033(s0HAB", 1, 0.35, 0.625, 12},
    };
    for (const placement_case &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_result r = read_job(c.bytes);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.pages.size(), 1u);
        ASSERT_GT(r.pages[0].glyphs.size(), c.glyph);
        const pdf_glyph &g = r.pages[0].glyphs[c.glyph];
        EXPECT_NEAR(g.x, c.x, near);
        EXPECT_NEAR(g.y, c.y, near);
        EXPECT_NEAR(g.points, c.points, near);
    }
}

TEST(PdfReader, EveryAcceptedLineSpacingSetsTheLineHeight)
{
    for (int lpi : {1, 2, 3, 4, 6, 8, 12, 16, 24, 48}) {
        std::string job = "\033&l" + std::to_string(lpi) + "D\033&a2RA";
        pdf_result r = read_job(job);
        ASSERT_EQ(r.pages.size(), 1u) << lpi;
        EXPECT_NEAR(r.pages[0].glyphs[0].y, 0.5 + 2.75 / lpi, near) << lpi;
    }
}

TEST(PdfReader, A4StartsColumnsAtItsOwnLeftEdge)
{
    pdf_result r = pdf_interpret("\033&a12CA\033E", pdf_a4());
    ASSERT_EQ(r.pages.size(), 1u);
    EXPECT_NEAR(r.pages[0].glyphs[0].x, 0.2367 + 1.2, 0.0001);
}

struct margin_case {
    const char *name, *bytes, *text;
    double last_x; // of the last character printed
};

// A character whose cell starts at the right edge of the logical page (8.25 in on letter,
// 8.03 on A4) is not printed, and the cursor stays at the edge.
TEST(PdfReader, RightMarginTable)
{
    const double compressed_133 = 0.25 + 133 / 16.66;
    const margin_case cases[] = {
        {"the last two cells of the line", "\033E\033&a78CABC\033E", "AB", 8.15},
        {"one cell left", "\033&a79CXYZ", "X", 8.15},
        {"at the edge", "\033&a80CX\033&a79CY", "Y", 8.15},
        {"the cursor stays at the edge", "\033&a79CXYZ\033&a-2CW", "XW", 8.05},
        {"compressed cell that starts before the edge", "\033(s16.66H\033&a133CAB", "A",
         compressed_133},
        {"back from the edge in compressed cells", "\033&a80CX\033(s16.66H\033&a-0.5CQ", "Q",
         8.25 - 0.5 / 16.66},
    };
    for (const margin_case &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_result r = read_job(c.bytes);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(page_text(r.pages[0]), c.text);
        EXPECT_NEAR(r.pages[0].glyphs.back().x, c.last_x, near);
    }
    pdf_result a4 = pdf_interpret("\033&a77CXYZ\033E", pdf_a4()); // 7.94, 8.04: past 8.03
    EXPECT_EQ(page_text(a4.pages.at(0)), "X");
}

struct clamp_case {
    const char *name;
    std::string bytes;
    double x, y; // of the first character
    const char *warning;
};

// A place off the page moves the cursor to the page's limit on that side; the job is
// printed and warned of once, by its number, with the first sequence of each kind.
TEST(PdfReader, PlacesOffThePageAreClampedToItsEdges)
{
    const clamp_case cases[] = {
        {"row past the bottom", "\033&l12D\033&a190RA\033&a200RB", 0.25, 11,
         "job 1: ESC&a190R is below the page: moved up to its bottom edge"},
        {"huge row", "\033&a99999RA", 0.25, 11, "job 1: ESC&a99999R is below"},
        {"endless digits", "\033&a" + std::string(100, '9') + "RA", 0.25, 11, "is below the page"},
        {"row above the top", "\033&a-5RA", 0.25, 0, "job 1: ESC&a-5R is above the page"},
        {"column past the right edge", "B\033&a86CAB", 0.25, 0.625,
         "job 1: ESC&a86C is past the right edge of the page: moved to the edge; 2 characters at "
         "the right edge not printed"},
        {"column left of the page", "\033&a-3CA", 0.25, 0.625,
         "job 1: ESC&a-3C is left of the page: moved to its left edge"},
        {"relative column", "\033&a+900CA\033&a-2CB", 8.05, 0.625, "ESC&a+900C is past"},
        {"second job", "A\033E\033E\033&a30000CAB\033E", 0.25, 0.625, "job 2: ESC&a30000C"},
    };
    for (const clamp_case &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_reader r;
        pdf_reader_init(r, pdf_letter());
        std::string job = c.bytes + "\033E";
        pdf_feed(r, reinterpret_cast<const unsigned char *>(job.data()), job.size());
        ASSERT_TRUE(pdf_finish(r)) << r.error;
        ASSERT_FALSE(r.printer.done.empty());
        const pdf_page &last = r.printer.done.back();
        ASSERT_FALSE(last.glyphs.empty());
        EXPECT_NEAR(last.glyphs[0].x, c.x, near);
        EXPECT_NEAR(last.glyphs[0].y, c.y, near);
        ASSERT_EQ(r.printer.warnings.size(), 1u);
        EXPECT_NE(r.printer.warnings[0].find(c.warning), std::string::npos)
            << r.printer.warnings[0];
    }
    pdf_reader r;
    pdf_reader_init(r, pdf_letter());
    std::string fine = job_bytes(sample_check()) + job_bytes(sample_check());
    pdf_feed(r, reinterpret_cast<const unsigned char *>(fine.data()), fine.size());
    ASSERT_TRUE(pdf_finish(r));
    EXPECT_EQ(r.printer.jobs, 2);
    EXPECT_TRUE(r.printer.warnings.empty());
}

// However long a stream writes over the same cells, the page keeps one glyph a cell: the
// last one printed there.
TEST(PdfReader, OverprintingReplacesAndNeverGrows)
{
    pdf_reader r;
    pdf_reader_init(r, pdf_letter());
    const std::string line = "ABCDEFGH\r\033&a+0.0001C"; // a hair to the right: the same dot
    for (int i = 0; i < 100000; i++)
        pdf_feed(r, reinterpret_cast<const unsigned char *>(line.data()), line.size());
    const std::string last = "\rZ   \b\bY";
    pdf_feed(r, reinterpret_cast<const unsigned char *>(last.data()), last.size());
    EXPECT_LE(pdf_cells_held(r.printer), 8u);
    pdf_feed(r, reinterpret_cast<const unsigned char *>("\033E"), 2);
    ASSERT_TRUE(pdf_finish(r)) << r.error;
    ASSERT_EQ(r.printer.done.size(), 1u);
    EXPECT_EQ(page_text(r.printer.done[0]), "ZBYDEFGH")
        << "blanks print nothing and replace nothing";
}

TEST(PdfReader, JobsAreSeparatedByResetAndEmptyJobsMakeNoPage)
{
    pdf_result r = read_letter("\033E\033EONE\033E\033E\033ETWO\033E\033E");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(page_text(r.pages[0]), "ONE");
    EXPECT_EQ(page_text(r.pages[1]), "TWO");
    EXPECT_TRUE(read_letter("\033E\033E").pages.empty());
    EXPECT_TRUE(read_letter("").pages.empty());
}

TEST(PdfReader, ResetBringsTheDefaultsBack)
{
    pdf_result r = read_job("\033&l12D\033(s16.66H\033&a30R\033&a20CA\033EB");
    ASSERT_EQ(r.pages.size(), 2u);
    const pdf_glyph &g = r.pages[1].glyphs[0];
    EXPECT_NEAR(g.x, 0.25, near);
    EXPECT_NEAR(g.y, 0.625, near);
    EXPECT_NEAR(g.points, 12, near);
}

struct unfinished_case {
    const char *name;
    std::string bytes;
    size_t pages, unfinished; // pages of the finished jobs; bytes of the last, unfinished one
};

// A job is finished at its reset. Until then it may yet be sent again whole, or ended by a
// reset that prints it: the stream's end leaves it out, however far it got.
TEST(PdfReader, AJobWithoutItsResetIsNotPrinted)
{
    const std::string job = job_bytes(sample_check());
    const unfinished_case cases[] = {
        {"text", "\033EDONE", 0, 4},
        {"a whole page before its reset", "DONE\f", 0, 5},
        {"inside an escape sequence", "\033&l12D\033&a5R\033&a", 0, 14},
        {"a lone escape", "TEXT\033", 0, 5},
        {"inside the data", "A\033*b10WABC", 0, 10},
        {"a count past any stream", "A\033*b" + std::string(40, '9') + "WABC", 0, 48},
        {"a combined sequence after its data", "A\033*b2wXY", 0, 8},
        {"the second check cut off", job + job.substr(0, 40), 1, 40},
        {"the reset cut in half", job.substr(0, job.size() - 1), 0, job.size() - 1},
        {"finished", job + job, 2, 0},
        {"nothing at all", "", 0, 0},
    };
    for (const unfinished_case &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_result r = read_letter(c.bytes);
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(r.pages.size(), c.pages);
        EXPECT_EQ(r.unfinished, c.unfinished);
        EXPECT_TRUE(r.warnings.empty());
    }
}

struct broken_case {
    const char *name;
    std::string bytes;
    const char *text; // of the one page
    double x;         // of its first character
    int jobs;
    const char *warning;
};

// A job cut off inside a command and then sent again, or ended with a reset, breaks the
// command off with an ESC. The printer drops what it has of it and reads that ESC afresh;
// so does an ESC before a byte that begins no command. Each is warned of once.
TEST(PdfReader, ABrokenOffSequenceIsDroppedAndTheStreamGoesOn)
{
    const broken_case cases[] = {
        {"retried after a cut in a column", "\033&l12D\033&a1\033(s10H\033&a12CA\033E", "A", 1.45,
         1, "job 1, byte 6: escape sequence broken off by 0x1B: dropped"},
        {"cut after the ESC", "\033\033&a10CA\033E", "A", 1.25, 1,
         "job 1, byte 0: escape sequence broken off by 0x1B: dropped"},
        {"cut after the group", "\033&a\033&a2CA\033E", "A", 0.45, 1, "job 1, byte 0: escape"},
        {"cut in a value's point", "\033(s16.\033(s10HAB\033E", "AB", 0.25, 1, "job 1, byte 0"},
        {"cancelled: the reset ends it", "A\033EB\033&a1\033EC\033E", "C", 0.25, 3,
         "job 2, byte 4: escape sequence broken off by 0x1B: dropped"},
        {"a blank breaks it", "\033&a5 R\033E", "R", 0.35, 1, "broken off by 0x20: dropped"},
        {"an ESC before a blank", "\033 A\033E", "A", 0.35, 1,
         "job 1, byte 0: ESC followed by 0x20 is no PCL command: the ESC is skipped"},
        {"an ESC before a symbol", "\033\xC4\033E", "\xC4", 0.25, 1, "ESC followed by 0xC4"},
    };
    for (const broken_case &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_reader r;
        pdf_reader_init(r, pdf_letter());
        pdf_feed(r, reinterpret_cast<const unsigned char *>(c.bytes.data()), c.bytes.size());
        ASSERT_TRUE(pdf_finish(r)) << r.error;
        ASSERT_FALSE(r.printer.done.empty());
        const pdf_page &last = r.printer.done.back();
        EXPECT_EQ(page_text(last), c.text);
        EXPECT_NEAR(last.glyphs.at(0).x, c.x, near);
        EXPECT_EQ(r.printer.jobs, c.jobs);
        ASSERT_EQ(r.printer.warnings.size(), 1u);
        EXPECT_NE(r.printer.warnings[0].find(c.warning), std::string::npos)
            << r.printer.warnings[0];
    }
}

// What a job made, its pages and its warnings, is handed over only at the job's end.
TEST(PdfReader, AJobsPagesAndWarningsWaitForItsEnd)
{
    pdf_reader r;
    pdf_reader_init(r, pdf_letter());
    std::vector<pdf_page> pages;
    std::vector<std::string> warnings;
    auto feed = [&](const std::string &bytes) {
        pdf_feed(r, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
        pdf_hand_over(r, pages, warnings);
    };
    feed("ONE\fTWO\033&a");
    EXPECT_TRUE(pages.empty()) << "the form feed's page is part of a job not yet finished";
    feed("\033&a300RX\033");
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(warnings.empty());
    feed("ENEXT");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(page_text(pages[0]), "ONE");
    EXPECT_EQ(page_text(pages[1]), "TWOX");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("job 1, byte 7: escape sequence broken off"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("job 1: ESC&a300R is below the page"), std::string::npos)
        << warnings[1];
    EXPECT_EQ(r.finished_at, 20u);
    ASSERT_TRUE(pdf_finish(r));
    EXPECT_EQ(pdf_unfinished(r), 4u);
    EXPECT_TRUE(r.printer.done.empty()) << "NEXT has no reset";
    EXPECT_EQ(r.printer.jobs, 1);
}

// A session list at 6 lines per inch: with perforation skip 60 lines fill the page; off,
// the page takes 63.
TEST(PdfReader, LineFeedsPastTheTextAreaStartANewPage)
{
    std::string sixty, sixty_three;
    for (int i = 0; i < 60; i++)
        sixty += "L\r\n";
    for (int i = 0; i < 63; i++)
        sixty_three += "L\r\n";
    EXPECT_EQ(read_letter(sixty + "\033E").pages.size(), 1u);
    pdf_result r = read_letter(sixty + "NEXT\033E");
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(page_text(r.pages[1]), "NEXT");
    EXPECT_NEAR(r.pages[1].glyphs[0].y, 0.625, near);
    EXPECT_EQ(read_letter("\033&l0L" + sixty_three + "\033E").pages.size(), 1u);
    EXPECT_EQ(read_letter("\033&l0L" + sixty_three + "X\033E").pages.size(), 2u);
    EXPECT_EQ(read_letter("A\fB\033E").pages.size(), 2u);
}

// The last one has a lower-case h: a parameter of the font selection, not the pitch.
TEST(PdfReader, UnknownSequencesArePassedOverWhole)
{
    const char *const sequences[] = {
        "\033*t300R",     "\033*r1A", "\033(8U",          "\033(10U",        "\033(s3B",
        "\033)s1Q",       "\033&k2G", "\033*c100a200b0P", "\033*b4WAB\033E", "\0339",
        "\033=",          "\033z",    "\033&p3XXYZ",      "\033%-12X",       "\033&l1X",
        "\033*p+30x-20Y", "\033&f0S", "\033&a90H",        "\033(s16.66h3T",
    };
    for (const char *seq : sequences) {
        SCOPED_TRACE(seq);
        pdf_result r = read_letter(std::string("A") + seq + "B\033E");
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.pages.size(), 1u);
        EXPECT_EQ(page_text(r.pages[0]), "AB");
    }
}

struct error_case {
    const char *name;
    std::string bytes;
    const char *message;
};

TEST(PdfReader, StreamsThatAreNotGoodPclAreRefused)
{
    const error_case cases[] = {
        {"binary file",
         std::string("\x7f"
                     "ELF\x02\x01\x01\x00",
                     8),
         "not a PCL print stream"},
        {"PDF file", "%PDF-1.4\n1 0 obj\n", "PDF file"},
        {"a control byte breaks a sequence", "\033&a5\001R\033E", "control byte 0x01"},
        {"escape then control", "\033\001\033E", "control byte 0x01: this is not a PCL"},
        {"PostScript after a job", "A\033E%!PS\004", "control byte 0x04"},
    };
    for (const error_case &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_result r = read_letter(c.bytes);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        EXPECT_EQ(r.pages.size(), c.bytes[0] == 'A' ? 1u : 0u);
    }
}

// The head of a PDF or PostScript file is known however the reads cut it; a stream
// shorter than any head is read as it is.
TEST(PdfReader, AForeignHeadIsRefusedHoweverItArrives)
{
    const std::vector<std::string> cases[] = {
        {"%", "PDF-1.4\n"},
        {"%PD", "F", "-1.7\n1 0 obj"},
        {"%!", "PS-Adobe-3.0\n"},
        {"%!P", "S"},
    };
    for (const auto &reads : cases) {
        SCOPED_TRACE(reads[0] + reads[1]);
        pdf_reader r;
        pdf_reader_init(r, pdf_letter());
        for (const std::string &bytes : reads)
            pdf_feed(r, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
        EXPECT_FALSE(pdf_finish(r));
        EXPECT_NE(r.error.find("not a PCL print stream"), std::string::npos) << r.error;
        EXPECT_TRUE(r.printer.done.empty());
    }
    for (const std::string text : {"AB", "%!"}) {
        std::string short_stream = text + "\033E";
        pdf_reader r;
        pdf_reader_init(r, pdf_letter());
        pdf_feed(r, reinterpret_cast<const unsigned char *>(short_stream.data()),
                 short_stream.size());
        ASSERT_TRUE(pdf_finish(r)) << r.error;
        ASSERT_EQ(r.printer.done.size(), 1u);
        EXPECT_EQ(page_text(r.printer.done[0]), text);
    }
}

TEST(PdfReader, PagesFinishedBeforeAnErrorAreKept)
{
    pdf_result r = read_letter("GOOD\033EHALF\033E\002");
    EXPECT_NE(r.error, "");
    ASSERT_EQ(r.pages.size(), 2u);
    EXPECT_EQ(page_text(r.pages[1]), "HALF");
}

TEST(PdfReader, AStreamFedInPiecesReadsAsAWhole)
{
    std::string job = job_bytes(sample_check());
    pdf_result whole = read_letter(job);
    pdf_reader r;
    pdf_reader_init(r, pdf_letter());
    for (unsigned char c : job)
        pdf_feed(r, &c, 1);
    ASSERT_TRUE(pdf_finish(r));
    ASSERT_EQ(r.printer.done.size(), 1u);
    ASSERT_EQ(whole.pages.size(), 1u);
    ASSERT_EQ(r.printer.done[0].glyphs.size(), whole.pages[0].glyphs.size());
    for (size_t i = 0; i < whole.pages[0].glyphs.size(); i++) {
        EXPECT_EQ(r.printer.done[0].glyphs[i].x, whole.pages[0].glyphs[i].x);
        EXPECT_EQ(r.printer.done[0].glyphs[i].y, whole.pages[0].glyphs[i].y);
    }
}

// The count's bytes are data whatever they hold, in one read or across many; a lower-case
// data parameter leaves the sequence open after its data.
TEST(PdfReader, BinaryDataIsNeverText)
{
    const std::string sequences[] = {
        "\033*b6W\033E\033E\033E",
        "\033*b0W",
        "\033*b2m5WA\r\nBC",
        "\033*b3wXYZ2M",
        "\033(s4WTEXT",
        "\033&p2xAB3XCDE",
        "\033*b-5W",
        "\033*b2.9WXY",
        "\033*b1wX1wY1WZ",
        std::string("\033*b4W\0\001\033E", 9),
    };
    for (const std::string &seq : sequences) {
        SCOPED_TRACE(seq);
        std::string job = "A" + seq + "B\033E";
        pdf_result whole = read_letter(job);
        ASSERT_EQ(whole.error, "");
        ASSERT_EQ(whole.pages.size(), 1u);
        EXPECT_EQ(page_text(whole.pages[0]), "AB");
        pdf_reader r;
        pdf_reader_init(r, pdf_letter());
        for (unsigned char c : job)
            pdf_feed(r, &c, 1);
        ASSERT_TRUE(pdf_finish(r)) << r.error;
        ASSERT_EQ(r.printer.done.size(), 1u);
        EXPECT_EQ(page_text(r.printer.done[0]), "AB");
    }
}

struct pjl_case {
    const char *name;
    std::string bytes;
    std::vector<std::string> pages;
    size_t unfinished; // bytes
};

// After ESC%-12345X the printer ends the job as ESC E does and reads PJL command lines until
// a line that is not one: that line, from its first byte, is PCL again.
TEST(PdfReader, PjlLinesAfterTheExitLanguageAreNotText)
{
    const std::string uel = "\033%-12345X";
    const pjl_case cases[] = {
        {"job header", uel + "@PJL\r\n@PJL ENTER LANGUAGE=PCL\r\n\033EAB\033E", {"AB"}, 0},
        {"text right after the PJL lines", uel + "@PJL JOB\nAB\r\n\033E", {"AB"}, 0},
        {"job end", "\033EAB\033E" + uel + "@PJL EOJ\r\n" + uel, {"AB"}, 0},
        {"ends the page like a reset", "AB" + uel + "CD\033E", {"AB", "CD"}, 0},
        {"not quite PJL", uel + "@PJX\r\n\033E", {"@PJX"}, 0},
        {"PJL cut short at the end", uel + "@PJ", {}, 3},
        {"last PJL line without its line feed", uel + "@PJL EOJ", {}, 8},
        {"the last PJL line", "AB" + uel + "@PJL EOJ\n", {"AB"}, 0},
        {"nothing after it", "AB" + uel, {"AB"}, 0},
    };
    for (const pjl_case &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_result r = read_letter(c.bytes);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.unfinished, c.unfinished);
        ASSERT_EQ(r.pages.size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); i++)
            EXPECT_EQ(page_text(r.pages[i]), c.pages[i]);
    }
    pdf_result after = read_job("\033&l12D\033(s16.66H" + uel + "@PJL\r\nA");
    ASSERT_EQ(after.pages.size(), 1u);
    EXPECT_NEAR(after.pages[0].glyphs[0].y, 0.625, near);
    EXPECT_NEAR(after.pages[0].glyphs[0].points, 12, near);
}

// The page-size command: a page comes out on the paper it was printed on, a new size first
// lets out what is on the page, and the reset brings the paper the bridge was set for.
TEST(PdfReader, ThePageSizeCommandChoosesThePaperOfItsPages)
{
    struct {
        const char *name, *bytes;
        std::vector<std::pair<double, std::string>> pages; // each page's height, its text
    } cases[] = {
        {"legal", "\033&l3AA\033E", {{14, "A"}}},
        {"A4, then the reset's letter", "\033&l26AA\033EB\033E", {{297 / 25.4, "A"}, {11, "B"}}},
        {"another size lets the page out", "A\033&l3AB\033E", {{11, "A"}, {14, "B"}}},
        {"the same size keeps the page", "\033&l3AA\033&l3AB\033E", {{14, "AB"}}},
        {"a size without paper changes nothing", "A\033&l99AB\033E", {{11, "AB"}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        pdf_result r = read_letter(c.bytes);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.pages.size(), c.pages.size());
        for (size_t i = 0; i < c.pages.size(); i++) {
            EXPECT_NEAR(r.pages[i].height, c.pages[i].first, near) << "page " << i + 1;
            EXPECT_EQ(page_text(r.pages[i]), c.pages[i].second) << "page " << i + 1;
        }
    }
    // A4's logical page starts its columns at A4's own left edge.
    pdf_result r = read_letter("\033&l26AA\033E");
    EXPECT_NEAR(r.pages.at(0).glyphs.at(0).x, 71 / 300.0, near);
}
