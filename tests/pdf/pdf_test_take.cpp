// pdf_test_take.cpp — the built veldran-pdf taking PRN many times at once while checks keep
// coming: the takes go one after the other, so the job the last take kept unfinished goes in
// front of one take's jobs only, and every check prints whole, once.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "pdf_test_support.h"

static const char dpi[] = "30";

// The pages of the previews in folder, as PNG bytes.
static std::vector<std::string> previews(const std::string &folder)
{
    std::vector<std::string> pages;
    DIR *d = opendir(folder.c_str());
    for (struct dirent *e; d != nullptr && (e = readdir(d)) != nullptr;)
        if (e->d_name[0] != '.')
            pages.push_back(read_whole(folder + "/" + e->d_name));
    if (d != nullptr)
        closedir(d);
    return pages;
}

static void append(const std::string &path, const std::string &job)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, job.data(), job.size()), static_cast<ssize_t>(job.size()));
    close(fd);
}

TEST(PdfTake, TakesAtOnceGoOneAfterTheOther)
{
    const int checks = 16, takes = 16;
    temp_folder t;
    // The kept job's payee is longer than the others: under another check it would show.
    std::vector<std::string> jobs;
    for (int i = 0; i < checks; i++) {
        check_job c = sample_check();
        c.payee = i == 0 ? "WATERWORKS CITY OF THE NORTH" : "PAYEE " + std::to_string(i);
        jobs.push_back(job_bytes(c));
    }
    std::string every_job;
    for (const std::string &job : jobs)
        every_job += job;
    write_whole(t.file("alone"), every_job);
    ASSERT_EQ(run_pdf({"--png", t.file("alone.png"), "--dpi", dpi, t.file("alone")}).status, 0);
    std::map<std::string, int> check_of;
    for (int i = 0; i < checks; i++) {
        char name[32];
        snprintf(name, sizeof name, "/page-%04d.png", i + 1);
        check_of[read_whole(t.file("alone.png") + name)] = i;
    }
    ASSERT_EQ(check_of.size(), static_cast<size_t>(checks));

    // An earlier take kept the first check cut off after its payee; it was sent again.
    const std::string prn = t.file("PRN"), fragment = jobs[0].substr(0, jobs[0].find("\033&a14R"));
    write_whole(t.file("PRN.unfinished"), fragment);
    write_whole(prn, jobs[0]);
    std::vector<pdf_process> running;
    for (int i = 0; i < takes; i++) {
        std::string n = std::to_string(i);
        running.push_back(start_pdf(
            {"--take", "--png", t.file("png" + n), "--dpi", dpi, prn, t.file("out" + n + ".pdf")}));
    }
    for (int i = 1; i < checks; i++) {
        append(prn, jobs[i]);
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    for (const pdf_process &p : running) {
        run_result r = finish_pdf(p, 60);
        EXPECT_TRUE(r.status == 0 || r.err.find("No such file") != std::string::npos)
            << r.status << ": " << r.err;
    }
    if (exists(prn)) { // checks sent after the last take
        run_result r =
            run_pdf({"--take", "--png", t.file("png-last"), "--dpi", dpi, prn, t.file("last.pdf")});
        EXPECT_EQ(r.status, 0) << r.err;
    }

    std::vector<int> printed(checks, 0);
    for (int i = 0; i <= takes; i++)
        for (const std::string &page :
             previews(t.file(i < takes ? "png" + std::to_string(i) : std::string("png-last")))) {
            auto found = check_of.find(page);
            EXPECT_TRUE(found != check_of.end()) << "a page that is no check alone";
            if (found != check_of.end())
                printed[found->second]++;
        }
    for (int i = 0; i < checks; i++)
        EXPECT_EQ(printed[i], 1) << "check " << i;
    EXPECT_TRUE(read_whole(t.file("PRN.printed")) == fragment + every_job)
        << "every byte taken once, in the order sent";
    EXPECT_FALSE(exists(t.file("PRN.unfinished")));
}
