// test_print_cut.cpp — a check job cut off at every byte by a full disk, then retried or
// cancelled as the check writer offers, and read as the PDF bridge reads PRN: whatever the
// cut, the retried check prints as its job alone, and a cancel spoils only its own page.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "pdf_interpret.h"
#include "print_fixture.h"

namespace {

using PrintCut = PrintFolder;

// A page as the eye sees it: each character at its place, to the printer's dot, and in its
// size, whatever the order it was drawn in.
using seen_page = std::vector<std::tuple<long, long, long, unsigned char>>;

seen_page seen(const pdf_page &page)
{
    seen_page cells;
    for (const pdf_glyph &g : page.glyphs)
        cells.emplace_back(std::lround(g.x * 300), std::lround(g.y * 300),
                           std::lround(g.points * 100), g.byte);
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

// PRN after a run whose job the disk cut off after cut bytes; key answers the printer's
// prompt, and after a cancel the same check is printed once more.
std::string cut_off_run(session &s, size_t cut, char key)
{
    clear_prn();
    pid_t child = fork();
    if (child == 0)
        run_cut_off(s, cut, {"", "", "", 0, key, true, false});
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return slurp("PRN");
}

void expect_pages(const std::string &prn, const std::vector<seen_page> &pages)
{
    pdf_result r = pdf_interpret(prn, pdf_letter());
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.unfinished, 0u);
    EXPECT_LE(r.warnings.size(), 1u); // at most the command the cut broke off
    ASSERT_EQ(r.pages.size(), pages.size());
    for (size_t i = 0; i < pages.size(); i++)
        EXPECT_EQ(seen(r.pages[i]), pages[i]) << "page " << i + 1;
}

// The spoiled page of a cancel holds what the fragment printed: the job's first characters,
// each where the whole job puts it.
seen_page spoiled(const std::string &fragment, const seen_page &whole)
{
    seen_page part = seen(pdf_interpret(fragment + "\033E", pdf_letter()).pages.at(0));
    EXPECT_TRUE(std::includes(whole.begin(), whole.end(), part.begin(), part.end()));
    return part;
}

TEST_F(PrintCut, EveryCutOfAJobPrintsTheCheckOnceWhenRetriedAndSpoilsOnlyItWhenCancelled)
{
    for (const char *words : {"FORTY-SIX AND 52/100 DOLLARS",
                              "ONE HUNDRED TWENTY-THREE AND 45/100 DOLLARS"}) { // compressed
        clear_prn();
        enter("7", "46.52", words, "RENT MARCH", "CITY WATER");
        console_type(" ");
        ASSERT_EQ(print_check(&s), 0);
        const std::string job = slurp("PRN");
        const seen_page alone = seen(pdf_interpret(job, pdf_letter()).pages.at(0));
        const size_t first_text = job.find("Jan.");
        for (size_t cut = 0; cut < job.size(); cut++) {
            SCOPED_TRACE(words + (", cut after byte " + std::to_string(cut)));
            const std::string fragment = job.substr(0, cut);
            std::string retried = cut_off_run(s, cut, 'r');
            EXPECT_EQ(retried, cut == 0 ? job : fragment + "\033(s10H" + job);
            expect_pages(retried, {alone});

            std::string cancelled = cut_off_run(s, cut, 'n');
            EXPECT_EQ(cancelled, cut == 0 ? job : fragment + "\033E" + job);
            if (cut > first_text)
                expect_pages(cancelled, {spoiled(fragment, alone), alone});
            else
                expect_pages(cancelled, {alone});
        }
    }
}

} // namespace
