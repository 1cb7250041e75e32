// test_support.h — what many tests share: whole files read and written as bytes, and a
// fresh folder of its own for every test that leaves files behind.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "console_test.h"
#include "test_files.h"

// Each test runs headless in a new folder under /tmp, its current folder, which is
// removed afterwards whatever the test did to its permissions.
class InFreshFolder : public testing::Test {
  protected:
    void SetUp() override
    {
        console_headless();
        home_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/veldran-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        std::filesystem::current_path(folder_);
    }
    void TearDown() override
    {
        console_headless(); // lets go of a PRN in this folder
        clearerr(stdprn);
        std::filesystem::current_path(home_);
        std::string command =
            "chmod -R u+rwx '" + folder_.string() + "' && rm -rf '" + folder_.string() + "'";
        ASSERT_EQ(system(command.c_str()), 0);
    }
    std::filesystem::path home_;
    std::filesystem::path folder_;
};
