// test_jobs.cpp — CHECK.JOBS: this run's record appended, given its job id and taken out
// with an earlier run's records left as they were, and the start-up's settling of records
// that need no destination to be asked, left alone while another run is going; two runs in
// one folder noting and forgetting at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "check_jobs.h"
#include "test_support.h"

namespace {

using Jobs = InFreshFolder;

const char line7[] = "7        Jan. 5    92    X      46.52\r\n";
const std::string earlier = "2026-12-31 23:59:00\tchecks\t41\t6        Jan. 4    92    Y\r\n";

// The record's fields after its time.
std::string without_time(const std::string &record) { return record.substr(record.find('\t')); }

TEST_F(Jobs, OursIsAppendedGivenItsIdAndTakenOutWithTheEarlierRecordsLeftAsTheyWere)
{
    std::ofstream("CHECK.JOBS", std::ios::binary) << earlier;
    jobs_note("ipp://p/ipp/print", line7);
    std::string all = slurp("CHECK.JOBS");
    ASSERT_EQ(all.substr(0, earlier.size()), earlier);
    std::string ours = all.substr(earlier.size());
    EXPECT_EQ(without_time(ours),
              "\tipp://p/ipp/print\t0\t7        Jan. 5    92    X      46.52\r\n");

    jobs_note_id(12);
    all = slurp("CHECK.JOBS");
    ASSERT_EQ(all.substr(0, earlier.size()), earlier);
    EXPECT_EQ(without_time(all.substr(earlier.size())),
              "\tipp://p/ipp/print\t12\t7        Jan. 5    92    X      46.52\r\n");

    jobs_forget();
    EXPECT_EQ(slurp("CHECK.JOBS"), earlier);
    EXPECT_FALSE(std::filesystem::exists("CHECK.JOBS.new"));

    // A record left by a check whose log line could not go stays for the next run when the
    // next check is noted and forgotten; the last record out takes the file with it.
    std::filesystem::remove("CHECK.JOBS");
    jobs_note("checks", line7);
    std::string left = slurp("CHECK.JOBS");
    jobs_note("checks", "8        Jan. 5    92    Z\r\n");
    jobs_forget();
    EXPECT_EQ(slurp("CHECK.JOBS"), left);
    std::filesystem::remove("CHECK.JOBS");
    jobs_note("checks", line7);
    jobs_forget();
    EXPECT_FALSE(std::filesystem::exists("CHECK.JOBS"));
}

TEST_F(Jobs, ARecordWithoutAJobIdIsNamedAndDroppedAndATornOneIsDropped)
{
    std::ofstream("CHECK.JOBS", std::ios::binary)
        << "2027-01-04 09:00:00\tchecks\t0\t9        Jan. 4    92    W\r\n2027-01-04 09:01";
    testing::internal::CaptureStderr();
    jobs_settle_earlier(5, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veldran: check 9 went to checks as the last run ended, and its job is not known; "
              "it may have printed and is not in CHECK.LOG\n");
    EXPECT_FALSE(std::filesystem::exists("CHECK.JOBS"));
    EXPECT_FALSE(std::filesystem::exists("CHECK.LOG"));
}

// A run is going in the folder when it holds the shared lock on CHECK.JOBS.live: here, a
// descriptor of the test's own, which flock sets against this run's as another process's.
TEST_F(Jobs, WhileAnotherRunIsGoingItsRecordIsLeftToItAndSettledOnceItEnded)
{
    const std::string left = "2027-01-04 09:00:00\tchecks\t0\t9        Jan. 4    92    W\r\n";
    std::ofstream("CHECK.JOBS", std::ios::binary) << left;
    int other = open("CHECK.JOBS.live", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_SH), 0);
    testing::internal::CaptureStderr();
    jobs_settle_earlier(5, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veldran: another run in this folder is still going; the 1 job in CHECK.JOBS is "
              "left to it\n");
    EXPECT_EQ(slurp("CHECK.JOBS"), left);

    // Once the other run has ended, a start settles the record, and this run is now the one
    // going: a start beside it could not have the lock to itself.
    close(other);
    testing::internal::CaptureStderr();
    jobs_settle_earlier(5, true);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "veldran: check 9 went to checks as the last run ended, and its job is not known; "
              "it may have printed and is not in CHECK.LOG\n");
    EXPECT_FALSE(std::filesystem::exists("CHECK.JOBS"));
    int next = open("CHECK.JOBS.live", O_RDWR | O_CLOEXEC);
    ASSERT_GE(next, 0);
    EXPECT_NE(flock(next, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(flock(next, LOCK_SH | LOCK_NB), 0);
    close(next);
}

// Two runs at once, each noting a check after another and forgetting every second one: the
// file ends with exactly the records neither forgot, none lost to the other's rewrite.
TEST_F(Jobs, TwoRunsAtOnceLoseNoneOfEachOthersRecords)
{
    const int checks = 300;
    std::set<std::string> expected;
    pid_t runs[2];
    for (int run = 0; run < 2; run++) {
        for (int n = 0; n < checks; n += 2)
            expected.insert("\trun" + std::to_string(run) + "\t0\t" + std::to_string(n));
        runs[run] = fork();
        ASSERT_GE(runs[run], 0);
        if (runs[run] == 0) {
            std::string dest = "run" + std::to_string(run);
            for (int n = 0; n < checks; n++) {
                jobs_note(dest.c_str(), (std::to_string(n) + "\r\n").c_str());
                if (n % 2 == 1)
                    jobs_forget();
            }
            _exit(0);
        }
    }
    for (pid_t run : runs) {
        int status = -1;
        ASSERT_EQ(waitpid(run, &status, 0), run);
        EXPECT_EQ(status, 0);
    }
    std::multiset<std::string> left;
    std::istringstream all(slurp("CHECK.JOBS"));
    for (std::string record; std::getline(all, record);)
        left.insert(without_time(record.substr(0, record.size() - 1)));
    EXPECT_EQ(left, std::multiset<std::string>(expected.begin(), expected.end()));
    EXPECT_TRUE(std::filesystem::exists("CHECK.JOBS.lock"));
}

} // namespace
