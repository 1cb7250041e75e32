// test_amount_field.cpp — the amount field's answer on the screen: the accepted amount's
// words in dollar_word, a refused one's reason in the message bar and the words kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "check_screen.h"
#include "console_test.h"

namespace {

const char CENTS[] = "PLEASE INCLUDE DECIMAL POINT AND CENTS AMOUNT.";

// The message bar's row with the blanks around the text taken off.
std::string shown_message()
{
    std::string row = console_row_text(22);
    size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

class AmountField : public testing::Test {
  protected:
    void SetUp() override { console_headless(); }
};

TEST_F(AmountField, AnAcceptedAmountIsSpelledAndARefusedOneToldInTheBar)
{
    const struct {
        const char *text;
        int result;
        const char *words, *message;
    } cases[] = {
        {"46.52", 0, "* FORTY-SIX AND 52/100 *", ""},
        {"12", 1, "*  AND 75/100 *", CENTS},
        {"1,000.00", 1, "*  AND 75/100 *",
         "INVALID ENTRY. NO COMMAS ARE ALLOWED. PLEASE TRY AGAIN."},
        {"-5.00", 1, "*  AND 75/100 *", "AMOUNT CANNOT BE NEGATIVE. PLEASE RE-ENTER."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        console_headless();
        ASSERT_EQ(change_dollars("0.75"), 0);
        EXPECT_EQ(change_dollars(c.text), c.result);
        EXPECT_STREQ(dollar_word, c.words);
        EXPECT_EQ(shown_message(), c.message);
    }
}

TEST_F(AmountField, MessageIsCentredInTheBar)
{
    EXPECT_EQ(change_dollars("12"), 1);
    int n = static_cast<int>(strlen(CENTS));
    EXPECT_EQ(console_row_text(22, 40 - n / 2, 40 - n / 2 + n - 1), CENTS);
    screen_cell first = console_cell(40 - n / 2, 22);
    EXPECT_EQ(first.attr & 0x0f, 14);       // yellow
    EXPECT_EQ((first.attr >> 4) & 0x07, 4); // on red
}

TEST_F(AmountField, RejectionsKeepTheLastAcceptedWords)
{
    ASSERT_EQ(change_dollars("46.52"), 0);
    const char *rejected[] = {"12", "1,000.00", "1234567.89", "-5.00", "5.", ""};
    for (const char *text : rejected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(change_dollars(text), 1);
        EXPECT_STREQ(dollar_word, "* FORTY-SIX AND 52/100 *");
    }
    ASSERT_EQ(change_dollars("0.75"), 0); // a shorter text rewrites it whole
    EXPECT_STREQ(dollar_word, "*  AND 75/100 *");
    EXPECT_EQ(change_dollars("1.5"), 1);
    EXPECT_STREQ(dollar_word, "*  AND 75/100 *");
}

} // namespace
