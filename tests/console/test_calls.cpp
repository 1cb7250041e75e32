// test_calls.cpp — the public calls over a device (the headless one): an extended key that
// the device gives as one value reaches the program as its two codes, a BEL written rings
// the device's bell, a long text goes out whole, and the date is the device's clock's.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "console_test.h"

namespace {

class Calls : public testing::Test {
  protected:
    void SetUp() override { console_headless(); }
};

TEST_F(Calls, AnExtendedKeyIsTwoCodesAndTheSecondComesWithoutAWait)
{
    int reads = 0;
    console_on_key([&] { reads++; });
    console_type(std::string("\0;", 2) + "a" + std::string("\0", 1));
    EXPECT_EQ(getch(), KEY_SCAN_PREFIX);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(getch(), 59); // F1's scan code, from the same read
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 0); // a 0 that ends the script is a key of its own
    EXPECT_EQ(reads, 3);
    EXPECT_THROW(getch(), keys_exhausted);
}

TEST_F(Calls, ABelWrittenRingsTheDevicesBell)
{
    cprintf("a\ab");
    EXPECT_EQ(console_events(), std::vector<std::string>{"bell"});
    EXPECT_EQ(console_row_text(1, 1, 3), "ab ");
}

TEST_F(Calls, ATextLongerThanTheStackBufferIsWrittenWhole)
{
    const std::string text(300, 'x');
    EXPECT_EQ(cprintf("%s!", text.c_str()), 301);
    EXPECT_EQ(console_row_text(4, 1, 62), std::string(60, 'x') + "! ");
}

TEST_F(Calls, TheDateIsTheDevicesClocks)
{
    console_set_today(date{1999, 31, 12});
    struct date today {};
    getdate(&today);
    EXPECT_EQ(today.da_year, 1999);
    EXPECT_EQ(today.da_mon, 12);
    EXPECT_EQ(today.da_day, 31);
}

} // namespace
