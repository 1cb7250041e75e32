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
        {"truncated escape at the end", job.substr(0, job.find("\033&a10R") + 4),
         "ends inside an escape sequence"},
        {"huge row", "\033&l12D\033&a99999RTEXT\033E", "row out of range"},
        {"negative row", "\033&a-40RTEXT\033E", "above the top"},
        {"huge column", "\033&a32000CTEXT\033E", "past the right edge"},
        {"negative column", "\033&a-9CTEXT\033E", "left of the page"},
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
    write_whole(t.file("PRN"), job_bytes(sample_check()) + job_bytes(sample_check()) + "\033&a5");
    run_result r = run_pdf({t.file("PRN"), t.file("out.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("2 pages finished before that"), std::string::npos) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 2);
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
    const std::vector<std::string> cases[] = {
        {},
        {"PRN"},
        {"--offset", "1", "PRN", "x.pdf"},
        {"--offset", "a,b", "PRN", "x.pdf"},
        {"--dpi", "0", "--png", "d", "PRN"},
        {"--paper", "legal", "PRN", "x.pdf"},
        {"--colour", "PRN", "x.pdf"},
        {"PRN", "x.pdf", "y.pdf"},
        {"PRN", "--each"},
    };
    for (const auto &args : cases) {
        run_result r = run_pdf(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage: veldran-pdf"), std::string::npos) << r.err;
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

TEST(PdfProgram, AFailingCommandIsReportedForEveryJobAndFailsTheRun)
{
    temp_folder t;
    write_whole(t.file("PRN"), job_bytes(sample_check()) + job_bytes(sample_check()));
    run_result r = run_pdf({"--each", "false", t.file("PRN"), t.file("out.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("page 1: 'false' exited with status 1"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("page 2: 'false' exited with status 1"), std::string::npos) << r.err;
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 2);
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
// each page on as its job ends, carries a job cut between two writers on, and keeps its
// pages when it is stopped.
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
    EXPECT_TRUE(write_as_a_writer(t.file("PRN"), job.substr(0, cut)));
    // Time for the bridge to meet this writer's end of file before the next one opens.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(write_as_a_writer(t.file("PRN"), job.substr(cut)));
    EXPECT_TRUE(wait_for_file(t.file("got/page-0002.pdf")));
    EXPECT_TRUE(write_as_a_writer(t.file("PRN"), "VOID")); // no ESC E: the printer holds it
    EXPECT_FALSE(exists(t.file("got/page-0003.pdf")));
    kill(p.pid, SIGTERM);
    run_result r = finish_pdf(p, 10);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(count_pdf_pages(t.file("out.pdf")), 3) << "the page in hand comes out at the stop";
    EXPECT_EQ(count_pdf_pages(t.file("got/page-0002.pdf")), 1);
    EXPECT_TRUE(read_whole(t.file("png/page-0002.png")) == read_whole(t.file("png/page-0001.png")))
        << "the job cut between writers prints whole";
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
