// pdf_test_program.cpp — the built veldran-pdf on bad input and bad outputs (a message and
// a failing status, never a crash), and the command it runs after each job, also fed check
// by check through a named pipe until it is stopped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "pdf_test_support.h"

struct bad_input {
    const char *name;
    std::string bytes;
    const char *message;
};

TEST(PdfProgram, BadInputGivesAMessageAndAFailingStatus)
{
    const std::string job = job_bytes(sample_check());
    const bad_input cases[] = {
        {"a job without its end", job.substr(0, job.find("\033&a10R") + 4),
         "job 1 is not finished; left out"},
        {"not PCL at all", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         "not a PCL print stream"},
        {"a PDF file", "%PDF-1.5\n%\xe2\xe3\xcf\xd3\n", "PDF file"},
        {"nothing printed", "\033E\033E", "nothing was printed"},
        {"empty", "", "nothing was printed"},
    };
    for (const bad_input &c : cases) {
        SCOPED_TRACE(c.name);
        temp_folder t;
        write_whole(t.file("PRN"), c.bytes);
        run_result r = run_pdf({t.file("PRN"), t.file("out.pdf")});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("veldran-pdf: "), std::string::npos);
        EXPECT_FALSE(exists(t.file("out.pdf")));
    }
}

TEST(PdfProgram, AnErrorAfterGoodJobsKeepsTheirPages)
{
    temp_folder t;
    write_whole(t.file("PRN"),
                job_bytes(sample_check()) + job_bytes(sample_check()) + "\033&a5R\002\033E");
    run_result r = run_pdf({t.file("PRN"), t.file("out.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("2 pages finished before that"), std::string::npos) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 2);
}

// A job cut off and then sent again, or ended with a reset, prints as a printer prints it;
// a last job without its end is left out. Warnings alone fail nothing.
TEST(PdfProgram, CutOffJobsAreWarnedOfAndTheRestPrints)
{
    temp_folder t;
    const std::string job = job_bytes(sample_check());
    const std::string fragment = job.substr(0, job.find("\033&a10R") + 4);
    write_whole(t.file("PRN"), fragment + "\033(s10H" + job + fragment + "\033E" + job + fragment);
    run_result r = run_pdf({t.file("PRN"), t.file("out.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string at = "veldran-pdf: " + t.file("PRN") + ": ";
    EXPECT_EQ(r.err, at + "job 1, byte " + std::to_string(fragment.size() - 4) +
                         ": escape sequence broken off by 0x1B: dropped\n" + at + "job 2, byte " +
                         std::to_string(2 * fragment.size() + 6 + job.size() - 4) +
                         ": escape sequence broken off by 0x1B: dropped\n" + at +
                         "job 4 is not finished; left out\n"
                         "veldran-pdf: 3 jobs converted into " +
                         t.file("out.pdf") + "\n")
        << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 3);
}

TEST(PdfProgram, AFailedRunLeavesAnOlderPdfAlone)
{
    temp_folder t;
    write_whole(t.file("out.pdf"), "older");
    write_whole(t.file("PRN"), "\033&a");
    EXPECT_EQ(run_pdf({t.file("PRN"), t.file("out.pdf")}).status, 1);
    EXPECT_EQ(read_whole(t.file("out.pdf")), "older");
}

TEST(PdfProgram, UnwritableOutputsAndMissingInputAreReported)
{
    temp_folder t;
    write_whole(t.file("PRN"), job_bytes(sample_check()));
    write_whole(t.file("plain"), "a file, not a folder");
    struct {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{t.file("PRN"), t.file("plain/out.pdf")}, "cannot write"},
        {{t.file("PRN"), t.file("missing/out.pdf")}, "cannot write"},
        {{"--png", t.file("plain/png"), t.file("PRN")}, "cannot make the folder"},
        {{"--png", t.file("plain"), t.file("PRN")}, "is not a folder"},
        {{t.file("none"), t.file("out.pdf")}, "cannot read"},
        {{t.path, t.file("out.pdf")}, "cannot read"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        run_result r = run_pdf(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(exists(t.file("out.pdf")));
}

TEST(PdfProgram, BadCommandLinesAreRefusedWithTheUsage)
{
    const struct {
        std::vector<std::string> args;
        const char *said;
    } cases[] = {
        {{}, "no input given"},
        {{"PRN"}, "nothing to make: give OUTPUT.pdf, --png DIR or --each CMD"},
        {{"--offset", "1", "PRN", "x.pdf"},
         "'--offset' takes X,Y in inches, such as 0.1,-0.05, not '1'"},
        {{"--offset=a,b", "PRN", "x.pdf"},
         "'--offset' takes X,Y in inches, such as 0.1,-0.05, not 'a,b'"},
        {{"--dpi", "0", "--png", "d", "PRN"},
         "'--dpi' takes a whole number from 10 to 600, not '0'"},
        {{"--paper", "b5", "PRN", "x.pdf"}, "'--paper' takes letter, a4 or legal, not 'b5'"},
        {{"--colour", "PRN", "x.pdf"}, "unknown option '--colour'"},
        {{"-x", "PRN", "x.pdf"}, "unknown option '-x'"},
        {{"PRN", "x.pdf", "y.pdf"}, "unexpected argument 'y.pdf'"},
        {{"--", "-x", "x.pdf", "y.pdf"}, "unexpected argument 'y.pdf'"},
        {{"--dpi", "20", "--dpi", "30", "PRN", "x.pdf"}, "option '--dpi' given twice"},
        {{"PRN", "--each"}, "option '--each' needs a value"},
        {{"PRN", "--png="}, "option '--png' needs a value"},
        {{"--take", "-", "x.pdf"}, "'--take' takes a file, not '-'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        run_result r = run_pdf(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, std::string("veldran-pdf: ") + c.said +
                             "\nUsage: veldran-pdf [OPTION]... INPUT [OUTPUT.pdf]\n");
    }
}

// The path of each page's PDF goes to the command as one argument, whatever it holds.
TEST(PdfProgram, EachJobGoesToTheCommandAsItsOwnPdf)
{
    temp_folder t;
    std::string odd_tmp = t.file("tmp dir $(touch pwned) 'q\" ;x");
    ASSERT_EQ(mkdir(odd_tmp.c_str(), 0777), 0);
    ASSERT_EQ(mkdir(t.file("got").c_str(), 0777), 0);
    write_whole(t.file("PRN"), job_bytes(sample_check()) + "\033E" + job_bytes(sample_check()));
    run_result r = run_pdf({"--each", "cp -t '" + t.file("got") + "'", t.file("PRN")}, "",
                           {"TMPDIR=" + odd_tmp});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("got/page-0001.pdf")), 1);
    EXPECT_EQ(count_pdf_pages(t.file("got/page-0002.pdf")), 1);
    EXPECT_FALSE(exists(t.file("got/page-0003.pdf")));
    EXPECT_FALSE(exists("pwned"));
    EXPECT_FALSE(exists(t.file("pwned")));
    EXPECT_EQ(rmdir(odd_tmp.c_str()), 0) << "the one-page PDFs are cleaned up";
}

// The bridge ignores SIGXFSZ (a write past a size limit fails, as on a full disk); the
// command it runs has the signal's default action, as its user expects.
TEST(PdfProgram, TheCommandGetsTheDefaultActionOfSIGXFSZBack)
{
    temp_folder t;
    write_whole(t.file("PRN"), job_bytes(sample_check()) + "\033E");
    run_result r = run_pdf(
        {"--each", "grep SigIgn /proc/self/status >'" + t.file("ignored") + "'; :", t.file("PRN")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string line = read_whole(t.file("ignored"));
    ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
    unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGXFSZ - 1)), 0u) << line;
}

// A page whose print command fails is kept beside the input, said with its path and in
// the exit status, and the next page still goes to the command.
TEST(PdfProgram, APageWhoseCommandFailsIsKeptAndTheNextStillPrints)
{
    temp_folder t;
    ASSERT_EQ(mkdir(t.file("got").c_str(), 0777), 0);
    write_whole(t.file("PRN"), job_bytes(sample_check()) + job_bytes(sample_check()));
    // Fails the first time only.
    std::string command = "test -e '" + t.file("flag") + "' || { touch '" + t.file("flag") +
                          "'; false; } && cp -t '" + t.file("got") + "'";
    run_result r = run_pdf({"--each", command, t.file("PRN"), t.file("out.pdf")});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_NE(r.err.find("page 1: '" + command + "' exited with status 1; the page is kept as " +
                         t.path + "/unprinted/"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 page could not be printed; kept in " + t.path + "/unprinted"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("got/page-0002.pdf")), 1) << "the next page printed";
    EXPECT_FALSE(exists(t.file("got/page-0001.pdf")));
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 2) << "every page is in the PDF too";
    size_t at = r.err.find("kept as ") + 8;
    std::string kept = r.err.substr(at, r.err.find('\n', at) - at);
    EXPECT_EQ(count_pdf_pages(kept), 1) << kept;

    // A second run in the same second keeps its pages beside the first run's, not over them.
    r = run_pdf({"--each", "false", t.file("PRN")});
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(count_pdf_pages(kept), 1);
    int files = 0;
    for (size_t k = r.err.find("kept as "); k != std::string::npos;
         k = r.err.find("kept as ", k + 1), files++) {
        std::string path = r.err.substr(k + 8, r.err.find('\n', k) - k - 8);
        EXPECT_NE(path, kept);
        EXPECT_EQ(count_pdf_pages(path), 1) << path;
    }
    EXPECT_EQ(files, 2);
}

static bool wait_for_file(const std::string &path)
{
    for (int i = 0; i < 200 && !exists(path); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return exists(path);
}

// Opens the pipe once its reader has, giving up after ten seconds rather than hanging.
static int open_writer(const std::string &path)
{
    int fd = -1;
    for (int i = 0; i < 200 && fd < 0; i++) {
        fd = open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (fd >= 0)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Writes into the pipe as the check writer does: opens it, writes, waits until the bridge
// has read every byte, lets go.
static bool write_as_a_writer(const std::string &path, const std::string &bytes)
{
    int fd = open_writer(path);
    if (fd < 0)
        return false;
    bool written = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    int unread = 1;
    for (int i = 0; i < 200 && written && ioctl(fd, FIONREAD, &unread) == 0 && unread > 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    close(fd);
    return written && unread == 0;
}

// A named pipe at PRN, let go after every job: the bridge reads writer after writer, hands
// each page on as its job ends, carries a job cut between two writers on (a fragment and
// the whole job sent again print as the job alone), and at a stop prints no job half.
TEST(PdfProgram, ANamedPipeDeliversCheckByCheckUntilStopped)
{
    temp_folder t;
    ASSERT_EQ(mkfifo(t.file("PRN").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(t.file("got").c_str(), 0777), 0);
    const std::string job = job_bytes(sample_check());
    const size_t cut = job.find("\033&a10R") + 4; // inside an escape sequence
    pdf_process p = start_pdf({"--each", "cp -t '" + t.file("got") + "'", "--png", t.file("png"),
                               t.file("PRN"), t.file("out.pdf")});
    ASSERT_GT(p.pid, 0);
    EXPECT_TRUE(write_as_a_writer(t.file("PRN"), job));
    EXPECT_TRUE(wait_for_file(t.file("got/page-0001.pdf")));
    const std::string writers[][2] = {
        {job.substr(0, cut), job.substr(cut)},                // the rest of the job
        {job.substr(0, cut), "\033(s10H" + job},              // the job sent again
        {job.substr(0, job.size() - 1), "E"},                 // the reset cut in half
        {job.substr(0, 80), "\033(s10H" + job.substr(0, 30)}, // cut again
    };
    for (const auto &w : writers) {
        EXPECT_TRUE(write_as_a_writer(t.file("PRN"), w[0]));
        // Time for the bridge to meet this writer's end of file before the next one opens.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(write_as_a_writer(t.file("PRN"), w[1]));
    }
    EXPECT_TRUE(wait_for_file(t.file("got/page-0004.pdf")));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(exists(t.file("got/page-0005.pdf"))) << "the printer holds the last job";
    kill(p.pid, SIGTERM);
    run_result r = finish_pdf(p, 10);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(t.file("PRN") + ": job 5 is not finished; left out\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("veldran-pdf: 4 jobs converted into " + t.file("out.pdf") + "\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 4) << "no page for the job cut off at the stop";
    EXPECT_FALSE(exists(t.file("got/page-0005.pdf")));
    for (const char *page : {"png/page-0002.png", "png/page-0003.png", "png/page-0004.png"})
        EXPECT_TRUE(read_whole(t.file(page)) == read_whole(t.file("png/page-0001.png")))
            << page << ": the job cut between writers prints whole, once";
}

// A stop while waiting on a named pipe that no one wrote to leaves no PDF.
TEST(PdfProgram, ANamedPipeStoppedBeforeAnyJobMakesNoPage)
{
    temp_folder t;
    ASSERT_EQ(mkfifo(t.file("PRN").c_str(), 0666), 0);
    pdf_process p = start_pdf({t.file("PRN"), t.file("out.pdf")});
    ASSERT_GT(p.pid, 0);
    int fd = open_writer(t.file("PRN")); // so that the bridge is surely waiting on the pipe
    EXPECT_GE(fd, 0);
    if (fd >= 0)
        close(fd);
    kill(p.pid, SIGINT);
    run_result r = finish_pdf(p, 10);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing was printed"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(t.file("out.pdf")));
}

// Jobs that ask for places off the page print as a printer prints them, clamped to the
// page's edges, each with one warning; the pipe goes on to the next check.
TEST(PdfProgram, JobsOffThePageAreWarnedOfAndTheNextStillPrints)
{
    temp_folder t;
    ASSERT_EQ(mkfifo(t.file("PRN").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(t.file("got").c_str(), 0777), 0);
    check_job low = sample_check(), wide = sample_check();
    low.memo_row = 190;
    wide.num_col = 86;
    pdf_process p = start_pdf({"--each", "cp -t '" + t.file("got") + "'", "--png", t.file("png"),
                               "--dpi", "100", t.file("PRN")});
    ASSERT_GT(p.pid, 0);
    for (const check_job &c : {low, wide, sample_check()})
        EXPECT_TRUE(write_as_a_writer(t.file("PRN"), job_bytes(c)));
    EXPECT_TRUE(wait_for_file(t.file("got/page-0003.pdf")));
    kill(p.pid, SIGTERM);
    run_result r = finish_pdf(p, 10);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("job 1: ESC&a190R is below the page: moved up to its bottom edge\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("job 2: ESC&a88C is past the right edge of the page: moved to the "
                         "edge; 8 characters at the right edge not printed\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("job 3"), std::string::npos) << r.err;
    std::vector<ink_box> memo_low = find_ink(t.file("png/page-0001.png"), 100);
    ASSERT_EQ(memo_low.size(), 5u);
    EXPECT_GT(memo_low.back().bottom, 10.9) << "the memo on the page's last line";
    EXPECT_EQ(find_ink(t.file("png/page-0002.png"), 100).size(), 4u) << "no amount in figures";
    EXPECT_EQ(find_ink(t.file("png/page-0003.png"), 100).size(), 5u);
}

// --take renames PRN away before it reads it: the next session's checks start a new PRN,
// and the next --take converts only those. What was taken is kept in PRN.printed.
TEST(PdfProgram, TakeConvertsEachSessionsJobsOnce)
{
    temp_folder t;
    write_whole(t.file("VELDRAN.CFG"), "1 52 6 18 6 58 10 11 19 13\n");
    auto session = [&](const char *args) {
        std::string command =
            "cd '" + t.path + "' && '" VELDRAN_CAL_PROGRAM "' " + args + " >/dev/null";
        EXPECT_EQ(system(command.c_str()), 0);
    };
    session("--check");
    session("");
    std::string first = read_whole(t.file("PRN"));
    run_result r = run_pdf({"--take", t.file("PRN"), t.file("one.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 jobs converted into " + t.file("one.pdf")), std::string::npos) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("one.pdf")), 2);
    EXPECT_FALSE(exists(t.file("PRN")));
    EXPECT_EQ(read_whole(t.file("PRN.printed")), first);

    session("--check");
    std::string second = read_whole(t.file("PRN"));
    r = run_pdf({"--take", t.file("PRN"), t.file("two.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("1 job converted into"), std::string::npos) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("two.pdf")), 1) << "only the second session's check";
    EXPECT_EQ(read_whole(t.file("PRN.printed")), first + second);

    // Not PCL: the jobs stay where they were taken to, nothing goes into PRN.printed.
    write_whole(t.file("PRN"), "%!PS-Adobe\n");
    r = run_pdf({"--take", t.file("PRN"), t.file("three.pdf")});
    EXPECT_EQ(r.status, 1);
    size_t at = r.err.find("stay in ");
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(read_whole(r.err.substr(at + 8, r.err.find('\n', at) - at - 8)), "%!PS-Adobe\n");
    EXPECT_EQ(read_whole(t.file("PRN.printed")), first + second);
}

// A writer still at its job when PRN is taken finishes it into the taken file; the
// conversion waits for it.
TEST(PdfProgram, TakeWaitsForAJobBeingWritten)
{
    temp_folder t;
    std::string job = job_bytes(sample_check());
    size_t cut = job.find("\033&a10R") + 4; // inside an escape sequence
    int fd = open(t.file("PRN").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, job.data(), cut), static_cast<ssize_t>(cut));
    pdf_process p = start_pdf({"--take", t.file("PRN"), t.file("out.pdf")});
    for (int i = 0; i < 100 && exists(t.file("PRN")); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(write(fd, job.data() + cut, job.size() - cut),
              static_cast<ssize_t>(job.size() - cut));
    close(fd);
    run_result r = finish_pdf(p, 20);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 1);
    EXPECT_EQ(read_whole(t.file("PRN.printed")), job);
}

// A job cut off at a take waits in PRN.unfinished and goes in front of the next take, which
// prints it with the rest of it once it has its end: the fragment, a retry cut off again,
// and the retry that gets through make one check, and every byte is in PRN.printed once.
TEST(PdfProgram, TakeKeepsAnUnfinishedJobForTheNextTake)
{
    temp_folder t;
    check_job other = sample_check();
    other.payee = "GAS AND LIGHT";
    const std::string first = job_bytes(sample_check()), job = job_bytes(other),
                      pitch = "\033(s10H", fragment = job.substr(0, 20),
                      again = pitch + job.substr(0, 90), rest = pitch + job + first;
    write_whole(t.file("alone"), job);
    ASSERT_EQ(run_pdf({"--png", t.file("alone.png"), t.file("alone")}).status, 0);
    const std::string kept = t.file("PRN.unfinished"), printed = t.file("PRN.printed");
    const std::string kept_text =
        "veldran-pdf: job 2 is not finished; kept in " + kept + " for the next --take\n";

    write_whole(t.file("PRN"), first + fragment);
    run_result r = run_pdf({"--take", t.file("PRN"), t.file("one.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("1 job converted"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(kept_text), std::string::npos) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("one.pdf")), 1);
    EXPECT_EQ(read_whole(printed), first);
    EXPECT_EQ(read_whole(kept), fragment);

    write_whole(t.file("PRN"), again); // taken while the check writer waits to retry
    r = run_pdf({"--take", t.file("PRN"), t.file("two.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("nothing was printed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("job 1 is not finished; kept in " + kept), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("PRN.printed"), std::string::npos) << r.err;
    EXPECT_FALSE(exists(t.file("two.pdf")));
    EXPECT_EQ(read_whole(printed), first);
    EXPECT_EQ(read_whole(kept), fragment + again);

    write_whole(t.file("PRN"), rest);
    r = run_pdf({"--take", "--png", t.file("png"), t.file("PRN"), t.file("three.pdf")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("2 jobs converted into " + t.file("three.pdf") + "\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("not finished"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("veldran-pdf: " + t.file("PRN") +
                         ": job 1, byte 16: escape sequence broken off by 0x1B: dropped\n"),
              std::string::npos)
        << "told of under the name taken, counting from the kept job's start: " << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("three.pdf")), 2);
    EXPECT_TRUE(read_whole(t.file("png/page-0001.png")) ==
                read_whole(t.file("alone.png/page-0001.png")))
        << "the check prints as it does alone";
    EXPECT_EQ(read_whole(printed), first + fragment + again + rest);
    EXPECT_FALSE(exists(kept));
    EXPECT_FALSE(exists(t.file("PRN")));
}

// A take that cannot add the finished jobs to PRN.printed changes nothing: the jobs stay
// where they were taken to, the unfinished one kept before stays as it was.
TEST(PdfProgram, TakeThatCannotPutAwayChangesNothing)
{
    temp_folder t;
    const std::string job = job_bytes(sample_check());
    ASSERT_EQ(mkdir(t.file("PRN.printed").c_str(), 0777), 0);
    write_whole(t.file("PRN.unfinished"), job.substr(0, 30));
    write_whole(t.file("PRN"), job.substr(30) + job.substr(0, 50));
    run_result r = run_pdf({"--take", t.file("PRN"), t.file("out.pdf")});
    EXPECT_EQ(r.status, 1);
    size_t at = r.err.find("could not add the jobs to " + t.file("PRN.printed"));
    ASSERT_NE(at, std::string::npos) << r.err;
    at = r.err.find("they stay in ", at);
    ASSERT_NE(at, std::string::npos) << r.err;
    std::string taken = r.err.substr(at + 13, r.err.find('\n', at) - at - 13);
    EXPECT_EQ(read_whole(taken), job.substr(30) + job.substr(0, 50));
    EXPECT_EQ(read_whole(t.file("PRN.unfinished")), job.substr(0, 30));
    EXPECT_EQ(system(("test $(ls '" + t.path + "' | wc -l) -eq 5").c_str()), 0)
        << "PRN.unfinished, PRN.printed, PRN.lock, out.pdf and the taken file, no other";
}

// A PRN that is a link or a pipe is the printer itself: never taken, left as it is.
TEST(PdfProgram, TakeRefusesAnythingButAPlainFile)
{
    temp_folder t;
    ASSERT_EQ(symlink("/dev/null", t.file("PRN").c_str()), 0);
    ASSERT_EQ(mkfifo(t.file("PIPE").c_str(), 0666), 0);
    for (const char *name : {"PRN", "PIPE"}) {
        SCOPED_TRACE(name);
        run_result r = run_pdf({"--take", t.file(name), t.file("out.pdf")});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--take takes only a plain file"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("left as it is"), std::string::npos) << r.err;
    }
    char target[64] = {};
    EXPECT_GT(readlink(t.file("PRN").c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, "/dev/null");
    struct stat st;
    ASSERT_EQ(stat(t.file("PIPE").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_FALSE(exists(t.file("out.pdf")));
    EXPECT_FALSE(exists(t.file("PRN.printed")));
}

static std::string output_of(const std::string &args)
{
    FILE *out = popen(("'" VELDRAN_PDF_PROGRAM "' " + args + " 2>/dev/null").c_str(), "r");
    std::string text;
    char buffer[256];
    for (size_t n; out != nullptr && (n = fread(buffer, 1, sizeof buffer, out)) > 0;)
        text.append(buffer, n);
    if (out != nullptr)
        pclose(out);
    return text;
}

TEST(PdfProgram, HelpAndVersion)
{
    EXPECT_EQ(output_of("--version"), std::string("veldran-pdf ") + VELDRAN_VERSION + "\n");
    std::string help = output_of("--help");
    EXPECT_EQ(help.rfind("Usage: veldran-pdf [OPTION]... INPUT [OUTPUT.pdf]\n", 0), 0u) << help;
    EXPECT_NE(help.find("--take"), std::string::npos);
    // Answered at once, whatever follows; nothing is read or made.
    EXPECT_EQ(output_of("-h --bogus PRN"), help);
    EXPECT_EQ(output_of("PRN x.pdf --version"), output_of("--version"));
    EXPECT_EQ(run_pdf({"--version"}).status, 0);
    EXPECT_EQ(run_pdf({"-h", "--bogus"}).status, 0);
}
