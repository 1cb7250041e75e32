// test_layout.cpp — VELDRAN.CFG's reader: the values scanned up to the first item that is
// not a number, and the status of a file that cannot be read, the layout left as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "check_layout.h"

namespace {

// Follows the member pointers in layout_positions, so the numbers come out in that table's order,
// and the ten-number lists below are compared in the same order.
std::vector<unsigned> values_of(const check_layout &layout)
{
    std::vector<unsigned> values;
    for (const layout_position &p : layout_positions)
        values.push_back(layout.*p.member);
    return values;
}

// Each test in a temporary folder of its own.
class LayoutFile : public testing::Test {
  protected:
    void SetUp() override
    {
        // read_config is given no path, so the test moves the working directory. It belongs to the
        // whole process, hence the saved home_ that TearDown returns to before it deletes the
        // folder.
        home_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/veldran-layout-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        std::filesystem::current_path(folder_);
    }
    void TearDown() override
    {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(folder_);
    }
    static void write(const std::string &bytes)
    {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the reader opens it. Binary mode keeps each CR LF as given.
        std::ofstream(config_name, std::ios::binary) << bytes;
    }
    std::filesystem::path home_, folder_;
};

struct config_case {
    const char *what;
    std::string file;
    std::vector<unsigned> want;
};

TEST_F(LayoutFile, IsScannedUpToTheFirstItemThatIsNotANumber)
{
    // A negative number wraps as 16 bits: -1 is expected as 65536 - 1 = 65535 and -2 as 65534. In
    // "8y" the 8 still counts, and the y stops the scan before 12.
    const std::vector<config_case> cases = {
        {"all on one line", "1 2 3 4 5 6 7 8 9 10\r\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"one per line, DOS line ends",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"tabs and blank lines", "\t1\t2\n\n 3 4 5\n6 7\t8 9 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"only six numbers", "5 10 8 12 8 60\n", {5, 10, 8, 12, 8, 60, 0, 0, 0, 0}},
        {"a letter among them", "5 10 x 8 12 8 60 1 2 3\n", {5, 10, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"a number run into a letter", "5 10 8y 12\n", {5, 10, 8, 0, 0, 0, 0, 0, 0, 0}},
        {"signs", "+5 -1 +0 -0 7 8 9 10 11 -2\n", {5, 65535, 0, 0, 7, 8, 9, 10, 11, 65534}},
        {"more than ten", "1 2 3 4 5 6 7 8 9 10 11 12\n", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"empty", "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &c : cases) {
        // Zeroed anew for each case, so a position the scan never reaches shows as 0 and not as
        // the last case's value.
        check_layout layout{};
        write(c.file);
        EXPECT_EQ(read_config(&layout), 0) << c.what;
        EXPECT_EQ(values_of(layout), c.want) << c.what;
    }
}

// The reader says why and returns; the program decides what a run without its layout does.
TEST_F(LayoutFile, OneThatCannotBeReadIsToldByItsErrnoAndLeavesTheLayout)
{
    namespace fs = std::filesystem;
    const struct {
        const char *what;
        void (*make)(void);
        int status;
    } cases[] = {
        {"no file", [] {}, ENOENT},
        {"a folder of that name", [] { fs::create_directory(config_name); }, EISDIR},
        {"a link to a folder",
         [] {
             fs::create_directory("elsewhere");
             fs::create_directory_symlink("elsewhere", config_name);
         },
         EISDIR},
        {"a link to nothing", [] { fs::create_symlink("missing", config_name); }, ENOENT},
        {"a pipe", [] { ASSERT_EQ(mkfifo(config_name, 0600), 0); }, EINVAL},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removing a link leaves its target, so the folder it points to is removed separately.
        fs::remove_all(config_name);
        fs::remove_all("elsewhere");
        c.make();
        check_layout layout{};
        // A value other than zero shows whether a failed read clears or overwrites the layout.
        layout.date_row = 7;
        EXPECT_EQ(read_config(&layout), c.status);
        EXPECT_EQ(values_of(layout), (std::vector<unsigned>{7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
}

} // namespace
