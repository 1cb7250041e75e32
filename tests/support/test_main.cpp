// test_main.cpp — runs every unit test against the headless console.
#include <gtest/gtest.h>

#include "console_test.h"

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    console_headless();
    return RUN_ALL_TESTS();
}
