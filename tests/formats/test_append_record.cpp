// test_append_record.cpp — a record appended whole or not at all: after a line that a crash
// tore off, which first gets its end, and under a file size limit at every byte of it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "append_record.h"
#include "test_files.h"

namespace {

class AppendRecord : public testing::Test {
  protected:
    void SetUp() override
    {
        char name[] = "/tmp/veldran-append-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        path = folder + "/CHECK.LOG";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void put(const std::string &bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    std::string folder, path;
};

const std::string record = "105      2027-01-04 SPOILED\r\n";

TEST_F(AppendRecord, ATornLastLineGetsItsEndBeforeTheRecord)
{
    const struct {
        const char *what;
        const char *before; // nullptr: no file
        const char *after;  // what comes between the old bytes and the record
    } cases[] = {
        {"no file", nullptr, ""},
        {"an empty file", "", ""},
        {"a whole line", "104      2027-01-04 SPOILED\r\n", ""},
        {"a line ended by LF alone", "104      2027-01-04 SPOILED\n", ""},
        {"a line torn in its text", "104      2027-01-04 SPOI", "\r\n"},
        {"a line torn between CR and LF", "104      2027-01-04 SPOILED\r", "\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        unlink(path.c_str());
        if (c.before != nullptr)
            put(c.before);
        ASSERT_EQ(append_record(path.c_str(), record.data(), record.size()), 0);
        std::string before = c.before != nullptr ? c.before : "";
        EXPECT_EQ(slurp(path.c_str()), before + c.after + record);
    }
}

// In a child, where the limit touches no other test; the signal ignored, as the programs
// do. The status: what append_record returned.
int append_under_a_limit(const char *path, size_t limit)
{
    pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl = {limit, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &rl);
        _exit(append_record(path, record.data(), record.size()));
    }
    int status = -1;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    return WEXITSTATUS(status);
}

TEST_F(AppendRecord, UnderASizeLimitAtEveryByteTheRecordGoesWholeOrNotAtAll)
{
    for (const char *old_text : {"104      2027-01-04 SPOILED\r\n", "104      2027-01-04 SPO"}) {
        const std::string old = old_text;
        const std::string whole = old + (old.back() == '\n' ? "" : "\r\n") + record;
        for (size_t limit = old.size(); limit <= whole.size(); limit++) {
            SCOPED_TRACE(old + ", room for " + std::to_string(limit) + " bytes");
            put(old);
            bool fits = limit == whole.size();
            EXPECT_EQ(append_under_a_limit(path.c_str(), limit), fits ? 0 : EFBIG);
            EXPECT_EQ(slurp(path.c_str()), fits ? whole : old);
        }
    }
}

} // namespace
