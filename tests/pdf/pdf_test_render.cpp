// pdf_test_render.cpp — the built veldran-pdf on real check jobs: each line's ink, found by
// pixel in the preview, lands where the placement rule puts it; --offset moves it exactly;
// unknown commands leave no ink; jobs become pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "pdf_render.h"
#include "pdf_test_support.h"

static const int dpi = 300;
static const double tolerance = 0.01; // inches

// Cell and baseline of a field, from the layout: rows of 1/12 in after ESC&l12D, the
// column sent as the configured one plus 2, cells of 1/10 in.
static ink_box field_ink(const std::string &text, int row, int sent_col, double hmi = 0.1,
                         double points = 12)
{
    return expected_ink(text, 0.25 + sent_col * 0.1, 0.5 + 0.75 / 12 + row / 12.0, hmi, points);
}

static std::vector<ink_box> expected_check(const check_job &c)
{
    bool compressed = c.amount.size() >= 43;
    double hmi = compressed ? 1 / 16.66 : 0.1, points = compressed ? 7.2 : 12;
    return {field_ink(c.date, c.date_row, c.date_col + 2),
            field_ink(c.payee, c.pay_row, c.pay_col + 2),
            field_ink(c.dollars, c.pay_row, c.num_col + 2),
            field_ink(c.amount, c.eng_row, c.eng_col + 2, hmi, points),
            field_ink(c.item, c.memo_row, c.memo_col + 2)};
}

static void expect_boxes(const std::vector<ink_box> &found, const std::vector<ink_box> &want,
                         double dx = 0, double dy = 0)
{
    ASSERT_EQ(found.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE("text " + std::to_string(i));
        EXPECT_NEAR(found[i].left, want[i].left + dx, tolerance);
        EXPECT_NEAR(found[i].right, want[i].right + dx, tolerance);
        EXPECT_NEAR(found[i].top, want[i].top + dy, tolerance);
        EXPECT_NEAR(found[i].bottom, want[i].bottom + dy, tolerance);
    }
}

static check_job compressed_check(void)
{
    check_job c = sample_check();
    c.amount = "ONE THOUSAND TWO HUNDRED FIFTY SEVEN AND 00/100"; // 47: compressed
    c.dollars = "1,257.00";
    return c;
}

static void render(const temp_folder &t, const std::string &prn,
                   const std::vector<std::string> &more = {})
{
    write_whole(t.file("PRN"), prn);
    std::vector<std::string> args = {"--png", t.file("png"), "--dpi", std::to_string(dpi)};
    args.insert(args.end(), more.begin(), more.end());
    args.push_back(t.file("PRN"));
    args.push_back(t.file("checks.pdf"));
    run_result r = run_pdf(args);
    ASSERT_EQ(r.status, 0) << r.err;
}

TEST(PdfRender, EveryTextOfTheCheckLandsWhereThePrinterPutsIt)
{
    temp_folder t;
    check_job normal = sample_check(), compressed = compressed_check();
    ASSERT_EQ(normal.amount.size(), 41u);
    render(t, job_bytes(normal) + job_bytes(compressed));
    EXPECT_EQ(count_pdf_pages(t.file("checks.pdf")), 2);
    {
        SCOPED_TRACE("words at 10 characters per inch");
        expect_boxes(find_ink(t.file("png/page-0001.png"), dpi), expected_check(normal));
    }
    {
        SCOPED_TRACE("words at 16.66 characters per inch");
        expect_boxes(find_ink(t.file("png/page-0002.png"), dpi), expected_check(compressed));
    }
}

TEST(PdfRender, OffsetMovesEverythingByExactlyTheOffset)
{
    temp_folder plain, moved;
    check_job c = compressed_check();
    render(plain, job_bytes(c));
    render(moved, job_bytes(c), {"--offset", "0.5,-0.25"});
    std::vector<ink_box> before = find_ink(plain.file("png/page-0001.png"), dpi);
    std::vector<ink_box> after = find_ink(moved.file("png/page-0001.png"), dpi);
    expect_boxes(after, expected_check(c), 0.5, -0.25);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); i++) {
        // 150 and 75 pixels: the very same ink, shifted whole pixels.
        EXPECT_DOUBLE_EQ(after[i].left - before[i].left, 0.5);
        EXPECT_DOUBLE_EQ(after[i].bottom - before[i].bottom, -0.25);
    }
}

TEST(PdfRender, UnknownCommandsPrintNothing)
{
    check_job c = sample_check();
    std::string job = job_bytes(c);
    std::string noisy = "\033%-12345X\033*t300R\033(8U\033(s3B\033&k2G";
    noisy += job.substr(0, job.size() - 2); // all but its ESC E
    noisy += "\033*c100a200b0P\033*b6W\033E\0339ZZ\033&p4XJUNK\033)s1Q\0339\033=\033E";
    temp_folder clean, dirty;
    render(clean, job);
    render(dirty, noisy);
    EXPECT_EQ(count_pdf_pages(dirty.file("checks.pdf")), 1);
    std::vector<ink_box> found = find_ink(dirty.file("png/page-0001.png"), dpi);
    expect_boxes(found, expected_check(c));
    EXPECT_EQ(read_whole(dirty.file("png/page-0001.png")),
              read_whole(clean.file("png/page-0001.png")));
}

TEST(PdfRender, PreviewsHaveThePaperSizeAtTheDefaultResolution)
{
    for (const char *paper : {"letter", "a4"}) {
        SCOPED_TRACE(paper);
        temp_folder t;
        write_whole(t.file("PRN"), job_bytes(sample_check()));
        run_result r = run_pdf({"--paper", paper, "--png", t.file("png"), t.file("PRN")});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string png = read_whole(t.file("png/page-0001.png"));
        ASSERT_GT(png.size(), 24u);
        auto be32 = [&](size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        bool a4 = paper[0] == 'a';
        EXPECT_EQ(be32(16), a4 ? 827u : 850u);
        EXPECT_EQ(be32(20), a4 ? 1169u : 1100u);
    }
}

TEST(PdfRender, StandardInputWorksAsInput)
{
    temp_folder t;
    write_whole(t.file("PRN"), job_bytes(sample_check()) + job_bytes(compressed_check()));
    run_result r = run_pdf({"-", t.file("out.pdf")}, t.file("PRN"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 2);
}

// The expected ink of a line of cells at 16.66 characters per inch: one box per run of text,
// runs being parted by six blanks or more (0.36 in, wider than the gap that splits ink).
static void compressed_line_ink(const std::string &line, int row, std::vector<ink_box> &boxes)
{
    const double hmi = 1 / 16.66, baseline = 0.5 + 0.75 / 6 + row / 6.0;
    size_t at = line.find_first_not_of(' ');
    while (at != std::string::npos) {
        size_t end = line.find("      ", at);
        std::string run = line.substr(at, end == std::string::npos ? end : end - at);
        run.erase(run.find_last_not_of(' ') + 1);
        boxes.push_back(
            expected_ink(run, 0.25 + static_cast<double>(at) * hmi, baseline, hmi, 7.2));
        at = end == std::string::npos ? end : line.find_first_not_of(' ', end);
    }
}

static std::string list_line(const char *number, const char *date, const char *payee,
                             const char *amount, const char *item)
{
    char line[160];
    snprintf(line, sizeof line, "%8s   %-15s   %-35s %12s   %-25s", number, date, payee, amount,
             item);
    return line;
}

// The list of the run's checks as the check writer sends it: no row commands, so its lines
// fall at the printer's own 6 lines per inch from the top margin, in 16.66 pitch cells.
TEST(PdfRender, TheSessionListStartsAtTheTopMarginInCompressedCells)
{
    std::string header = list_line("NUMBER", "DATE", "PAYEE", "AMOUNT", "FOR");
    std::string record = list_line("1001", "08/30/2024", "WATERWORKS CITY", "35.75", "WATER BILL");
    std::string total = "3 CHECKS WERE PRINTED THIS SESSION TOTALING $35.75";
    temp_folder t;
    render(t, "\033(s16.66H" + header + "\r\n\n" + record + "\r\n\r\n\r\n\r\n" + total + "\033E");
    EXPECT_EQ(count_pdf_pages(t.file("checks.pdf")), 1);
    std::vector<ink_box> want;
    compressed_line_ink(header, 0, want);
    compressed_line_ink(record, 2, want);
    compressed_line_ink(total, 6, want);
    ASSERT_EQ(want.size(), 7u); // NUMBER DATE, PAYEE, AMOUNT FOR; three runs; the total
    expect_boxes(find_ink(t.file("png/page-0001.png"), dpi), want);
}

// The printer's 10-pitch Courier is matched by a Courier-metric face where the machine has
// one; the PDF carries that face.
TEST(PdfRender, TheFaceHasCourierMetricsWhereThereIsOne)
{
    bool has_nimbus = system("fc-list 'Nimbus Mono PS' | grep -q .") == 0;
    if (!has_nimbus)
        GTEST_SKIP() << "no Nimbus Mono PS here";
    EXPECT_STREQ(pdf_font_family(), "Nimbus Mono PS");
    temp_folder t;
    write_whole(t.file("PRN"), job_bytes(sample_check()));
    ASSERT_EQ(run_pdf({t.file("PRN"), t.file("out.pdf")}).status, 0);
    std::string pdf = read_whole(t.file("out.pdf"));
    EXPECT_NE(pdf.find("NimbusMonoPS"), std::string::npos);
    EXPECT_EQ(pdf.find("DejaVu"), std::string::npos);
}
