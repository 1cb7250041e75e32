// test_cycle.cpp — the check entry cycle against the screen model with scripted keys: each
// field at its place with its prompt and cursor, the date as it is stored and shown, the
// default check number, the amount asked again, the words on the face and the questions.
// A run stops where the scripted keys run out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "check_cycle.h"
#include "check_screen.h"
#include "check_session.h"
#include "check_start.h"
#include "console_test.h"
#include "convdoll.h"
#include "main_screen_fixture.h"

namespace {

// Enter ends a field and, on an empty one, takes what the cycle offers: the number showing or the
// system date.
const std::string enter = "\r";
// Answers the balance panel that comes before the first check. The tests count on its 10000 cents,
// for example the 9000 left once a check of 10.00 is printed.
const std::string balance_keys = "100.00\r";

// The face's field positions are relative to the window (6,6)-(74,19) that message leaves.
int abs_x(int x) { return x + 5; }
// Face row 7 is screen row 12, and face column 58 is screen column 63. Cells and row text are read
// in screen coordinates, while wherex and wherey count within the window.
int abs_y(int y) { return y + 5; }

// The session is static, so it outlives each test object. A test that loops over cases has to call
// SetUp itself before each one, since gtest runs it only once, before the test body.
struct Cycle : testing::Test {
    static struct session s;
    int answer = 0; // what enter_checks returned, -1 when the keys ran out first

    void SetUp() override
    {
        console_headless();
        // The date's members run year, day, month: this is 25 December 1992, which the tests
        // expect as "Dec. 25   92" when no date is typed.
        start_main_screen(&s, date{1992, 25, 12});
    }

    // Drives the cycle from the balance panel with the keys given.
    void run(const std::string &keys)
    {
        // The whole script is queued before the cycle starts, because enter_checks does not return
        // between fields.
        console_type(balance_keys + keys);
        try {
            // The exception leaves enter_checks at the key it was waiting for, so the screen,
            // cursor and session keep the state of that prompt and can be examined afterwards.
            answer = enter_checks(&s);
        } catch (const keys_exhausted &) {
            answer = -1;
        }
    }

    // The message bar's text where message centres a text of that length.
    static std::string bar_at(size_t length)
    {
        // A text of 69 characters starts at 40 - 34 = 6 and ends at 74. Only the cells of that
        // length are read, so remains of a longer message on either side would go unnoticed here.
        int from = 40 - static_cast<int>(length) / 2;
        return console_row_text(22, from, from + static_cast<int>(length) - 1);
    }

    // face(58, 7, 9) reads screen row 12 from column 63 to 71, nine cells with both ends included.
    static std::string face(int x, int y, size_t length) // relative to the face's window
    {
        return console_row_text(abs_y(y), abs_x(x), abs_x(x) + static_cast<int>(length) - 1);
    }
};

struct session Cycle::s;

// A check's fields in the order they are asked for; the year only after a typed date.
std::string fields(const std::string &number = "", const std::string &date = "12/25",
                   const std::string &year = "92", const std::string &payee = "ACME CO",
                   const std::string &amount = "10.00", const std::string &memo = "RENT")
{
    // An empty argument is Enter alone. fields("", "", "", "X", "5.00", "") gives
    // "\r\rX\r5.00\r\r": with no date the year argument is dropped, since an extra Enter there
    // would be taken by the payee.
    std::string keys = number + enter + date + enter;
    if (!date.empty())
        keys += year + enter;
    return keys + payee + enter + amount + enter + memo + enter;
}

// The spaces at the ends of some prompts are part of the text: they count in the length that
// bar_at centres by, so trimming one here would shift the cells compared.
const char number_prompt[] =
    "ENTER CHECK NUMBER FOR RECORDS (PRESS ENTER TO ACCEPT NUMBER SHOWING)";
const char date_prompt[] = "TYPE MONTH & DAY (UP TO 8 CHARACTERS) OR PRESS ENTER FOR SYSTEM DATE ";
const char year_prompt[] = " TYPE THE YEAR (EXAMPLE: 92 FOR 1992), THEN PRESS ENTER ";
const char payee_prompt[] = " PLEASE ENTER PAYEE ";
const char amount_prompt[] = " PLEASE ENTER DOLLAR AMOUNT INCLUDING CENTS [Ex. 46.52] ";
const char memo_prompt[] = " PLEASE ENTER \"For\" ITEM. (OPTIONAL) ";
const char correct_prompt[] = " IS EVERYTHING CORRECT? [Press Y for Yes, N for No] ";
const char print_prompt[] = " DO YOU WANT TO PRINT THE CHECK? [Press Y for Yes, N for No] ";
const char another_prompt[] = " DO YOU WANT TO PRINT ANOTHER CHECK? [Y/N] ";
const char list_prompt[] = "DO YOU WANT TO PRINT A LIST OF CHECKS YOU HAVE JUST PRINTED [Y/N]?";

// Each script is one field longer than the one before, so the cycle stops at the next field with
// nothing typed in it and the cursor still on its first cell.
TEST_F(Cycle, EachFieldWaitsAtItsPlaceWithItsPromptAndCursor)
{
    const struct {
        const char *where;
        std::string keys;
        const char *prompt;
        // Relative to the face's window, as wherex and wherey report them.
        int x, y, shape;
    } stops[] = {
        {"number", "", number_prompt, 58, 2, CURSOR_NORMAL},
        {"month and day", "1001\r", date_prompt, 53, 4, CURSOR_SOLID},
        {"year", "1001\r12/25\r", year_prompt, 65, 4, CURSOR_SOLID},
        {"payee", "1001\r12/25\r92\r", payee_prompt, 12, 7, CURSOR_SOLID},
        {"amount", "1001\r12/25\r92\rACME CO\r", amount_prompt, 58, 7, CURSOR_SOLID},
        {"memo", "1001\r12/25\r92\rACME CO\r10.00\r", memo_prompt, 7, 12, CURSOR_SOLID},
    };
    for (const auto &stop : stops) {
        SCOPED_TRACE(stop.where);
        SetUp();
        run(stop.keys);
        ASSERT_EQ(answer, -1);
        EXPECT_EQ(bar_at(strlen(stop.prompt)), stop.prompt);
        EXPECT_EQ(wherex(), stop.x);
        EXPECT_EQ(wherey(), stop.y);
        EXPECT_EQ(console_cursor_shape(), stop.shape);
        text_info t;
        gettextinfo(&t);
        EXPECT_EQ(t.winleft, 6);
        EXPECT_EQ(t.wintop, 6);
        // The mask drops the top bit of the attribute; what remains is background 7 in the high
        // digit and foreground 4 in the low one.
        EXPECT_EQ(t.attribute & 0x7F, 0x74) << "red on the field's light grey";
    }
}

TEST_F(Cycle, ScreenIsRedrawnAndTheTypedCheckStaysOnTheFace)
{
    run(fields("1001", "12/25", "92", "ACME CO", "10.00", "RENT"));
    ASSERT_EQ(answer, -1);
    EXPECT_EQ(bar_at(strlen(correct_prompt)), correct_prompt);
    EXPECT_EQ(console_cursor_shape(), CURSOR_HIDDEN);
    // Entering an amount does not book it: the balance stays at 100.00 while the check for 10.00
    // waits for its questions.
    EXPECT_EQ(console_row_text(20, 32, 49), " Balance: $100.00 ");
    EXPECT_EQ(face(58, 2, 9), "1001_____");
    // Month and day are set right-aligned in eight columns, 53 to 60. The comma and century
    // follow, so the typed year starts at column 65.
    EXPECT_EQ(face(53, 4, 14), "   12/25, 1992");
    EXPECT_EQ(face(12, 7, 10), "ACME CO___");
    EXPECT_EQ(face(58, 7, 9), "10.00____");
    EXPECT_EQ(face(7, 12, 6), "RENT__");
    EXPECT_EQ(console_cell(abs_x(12), abs_y(7)).attr, 0x74);
    // "10.00" fills columns 58 to 62, so 63 is the first cell after the typed text.
    EXPECT_EQ(console_cell(abs_x(63), abs_y(7)).attr, 0x70) << "the rest of the blanked field";
    // The balance panel's rectangle was cleared and drawn over: nothing red is left.
    for (int x = 10; x <= 70; x++)
        ASSERT_NE(console_cell(x, 13).attr & 0x70, 0x40) << x;

    EXPECT_STREQ(s.check.number, "1001");
    EXPECT_STREQ(s.check.date, "12/25     92");
    EXPECT_STREQ(s.check.payee, "ACME CO");
    EXPECT_STREQ(s.check.dollars, "10.00");
    EXPECT_STREQ(s.check.amount, dollar_word);
    EXPECT_STREQ(s.check.item, "RENT");
    EXPECT_EQ(s.dollars, 1000);
    EXPECT_EQ(s.balance, 10000);
}

// Month and day are padded to ten characters and the year follows as typed, so "12/25" is stored
// with five spaces after it even when the year is left empty. On the face, typed years 69 to 99
// belong to 19__ and 00 to 68 to 20__, whatever today's century is.
TEST_F(Cycle, DateIsComposedWithTheYearFromTheEleventhCharacter)
{
    const struct {
        const char *what;
        date today;
        const char *month;
        std::string keys; // month and day, then the year when asked
        const char *stored;
        const char *shown; // 16 characters from the face's date field
    } cases[] = {
        // clang-format off
        {"typed with year", {1992, 25, 12}, "Dec.", "12/25\r92\r", "12/25     92", "   12/25, 1992  "},
        {"typed, no year", {1992, 25, 12}, "Dec.", "12/25\r\r", "12/25     ", "   12/25, 19__  "},
        // The year's place shows today's century; a typed year the one it is read with.
        {"typed, no year, 1999", {1999, 1, 2}, "Feb.", "12/25\r\r", "12/25     ", "   12/25, 19__  "},
        {"typed, no year, 2026", {2026, 1, 2}, "Feb.", "12/25\r\r", "12/25     ", "   12/25, 20__  "},
        {"typed 26 in 2026", {2026, 1, 2}, "Feb.", "12/24\r26\r", "12/24     26", "   12/24, 2026  "},
        {"typed 75 in 2026", {2026, 1, 2}, "Feb.", "12/24\r75\r", "12/24     75", "   12/24, 1975  "},
        {"typed 68 in 1999", {1999, 1, 2}, "Feb.", "1/5\r68\r", "1/5       68", "     1/5, 2068  "},
        {"typed 69 in 1999", {1999, 1, 2}, "Feb.", "1/5\r69\r", "1/5       69", "     1/5, 1969  "},
        {"typed 00 in 1999", {1999, 1, 2}, "Feb.", "1/5\r00\r", "1/5       00", "     1/5, 2000  "},
        {"typed 5 in 2026", {2026, 1, 2}, "Feb.", "1/5\r5\r", "1/5       5", "     1/5, 2005  "},
        {"typed 7 in 1999", {1999, 1, 2}, "Feb.", "1/5\r7\r", "1/5       7", "     1/5, 2007  "},
        {"typed letters in 2026", {2026, 1, 2}, "Feb.", "1/5\rXX\r", "1/5       XX", "     1/5, 20XX  "},
        {"typed, 8 characters", {1992, 25, 12}, "Dec.", "DEC 25TH\r92\r", "DEC 25TH  92", "DEC 25TH, 1992  "},
        {"5 January 1992", {1992, 5, 1}, "Jan.", "\r", "Jan. 5    92", "Jan. 5, 1992    "},
        {"30 September 1992", {1992, 30, 9}, "Sept.", "\r", "Sept. 30  92", "Sept. 30, 1992  "},
        {"3 May 1992", {1992, 3, 5}, "May", "\r", "May 3     92", "May 3, 1992     "},
        // Two digits of the year in every century; the screen shows all four.
        {"31 December 2024", {2024, 31, 12}, "Dec.", "\r", "Dec. 31   24", "Dec. 31, 2024   "},
        {"1 January 2000", {2000, 1, 1}, "Jan.", "\r", "Jan. 1    00", "Jan. 1, 2000    "},
        {"22 December 2026", {2026, 22, 12}, "Dec.", "\r", "Dec. 22   26", "Dec. 22, 2026   "},
        // clang-format on
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // SetUp has just set 1992, so the case's day must come after it, and learn_today after
        // that, or month_word would still hold the month of the earlier day.
        console_set_today(c.today);
        learn_today();
        EXPECT_STREQ(month_word, c.month);
        // The first Enter accepts the check number. Stopping at the payee then shows that the date
        // took exactly the keys given: a bare Enter skips the year question, a typed date does
        // not.
        run("\r" + c.keys);
        ASSERT_EQ(answer, -1);
        EXPECT_EQ(bar_at(strlen(payee_prompt)), payee_prompt) << "stopped at the payee";
        EXPECT_STREQ(s.check.date, c.stored);
        EXPECT_EQ(face(53, 4, 16), c.shown);
    }
}

// The next number comes from the leading digits of the typed one: " 12AB" is read as 12 and offers
// 13, while "ABC" is read as 0 and offers 1. It moves on once a check is entered, even if that
// check is typed again or not printed.
TEST_F(Cycle, DefaultCheckNumberIsTheTypedOnePlusOne)
{
    const struct {
        const char *what;
        std::string keys; // one check and its answers, up to the next check's number
        const char *stored;
        const char *offered;
        long next;
    } cases[] = {
        {"first check, Enter", fields("") + "YNY", "1", "2________", 2},
        {"typed, re-entered after N", fields("1001") + "N", "1001", "1002_____", 1002},
        {"typed, not printed", fields("1001") + "YNY", "1001", "1002_____", 1002},
        {"letters", fields("ABC") + "YNY", "ABC", "1________", 1},
        {"digits then letters", fields(" 12AB") + "YNY", " 12AB", "13_______", 13},
        {"past 16 bits", fields("32767") + "YNY", "32767", "32768____", 32768},
        {"a business check", fields("40000") + "YNY", "40000", "40001____", 40001},
        {"the most the log holds, then 1 again", fields("99999999") + "YNY", "99999999",
         "1________", 1},
        {"negative", fields("-5") + "n", "-5", "-4_______", -4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        run(c.keys);
        ASSERT_EQ(answer, -1);
        EXPECT_EQ(bar_at(strlen(number_prompt)), number_prompt) << "a new pass";
        // The keys ran out at the new pass's number field, so the check still holds the number
        // typed before, while s.number already holds the one on offer.
        EXPECT_STREQ(s.check.number, c.stored);
        EXPECT_EQ(s.number, c.next);
        EXPECT_EQ(face(58, 2, 9), c.offered);
        EXPECT_EQ(console_cell(abs_x(58), abs_y(2)).attr, 0x74);
        EXPECT_EQ(s.check_counter, 0);
    }
}

TEST_F(Cycle, RejectedAmountIsAskedAgainUnderItsMessage)
{
    std::string before_amount = "\r12/25\r92\rACME CO\r";
    // Rejected twice, then the keys run out in the third try.
    run(before_amount + "1234567.8\r1,00\r");
    ASSERT_EQ(answer, -1);
    const char comma_message[] = "INVALID ENTRY. NO COMMAS ARE ALLOWED. PLEASE TRY AGAIN.";
    EXPECT_EQ(bar_at(strlen(comma_message)), comma_message);
    // The whole bar is searched because the message is shorter than the prompt it replaces, and
    // ends of the prompt could show beside it.
    EXPECT_EQ(console_row_text(22, 5, 75).find("DOLLAR AMOUNT"), std::string::npos);
    EXPECT_EQ(face(58, 7, 9), "_________") << "the longer first try is blanked";
    for (int x = 58; x < 67; x++)
        ASSERT_EQ(console_cell(abs_x(x), abs_y(7)).attr, 0x70) << x;
    EXPECT_EQ(wherex(), 58);
    // A rejected entry stays in the check's field until the next try overwrites it.
    EXPECT_STREQ(s.check.dollars, "1,00");

    SetUp();
    // An empty amount is refused like a malformed one, and the cycle moves on to the memo only
    // after 12.50.
    run(before_amount + "1234567.8\r\r12.50\r");
    ASSERT_EQ(answer, -1);
    EXPECT_EQ(bar_at(strlen(memo_prompt)), memo_prompt);
    EXPECT_STREQ(s.check.dollars, "12.50");
    EXPECT_EQ(s.dollars, 1250);
    EXPECT_STREQ(s.check.amount, "* TWELVE AND 50/100 *");
    EXPECT_EQ(face(58, 7, 9), "12.50____");
}

// The amount booked is the amount that the words and the figures state, to the cent.
TEST_F(Cycle, AmountIsBookedAsItsWordsSpellIt)
{
    const struct {
        const char *typed;
        money_cents booked;
        // With no whole dollars there is nothing between the star and AND, so ".05" leaves two
        // spaces there.
        const char *words;
    } cases[] = {
        {"46.52", 4652, "* FORTY-SIX AND 52/100 *"},
        {"0999.99", 99999, "* NINE HUNDRED NINETY-NINE AND 99/100 *"},
        {"  12.30", 1230, "* TWELVE AND 30/100 *"},
        {".05", 5, "*  AND 05/100 *"},
        {"777777.77", 77777777,
         "* SEVEN HUNDRED SEVENTY-SEVEN THOUSAND SEVEN HUNDRED SEVENTY-SEVEN AND 77/100 *"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        run(fields("", "", "", "X", c.typed, ""));
        ASSERT_EQ(answer, -1);
        EXPECT_EQ(bar_at(strlen(correct_prompt)), correct_prompt);
        EXPECT_EQ(s.dollars, c.booked);
        EXPECT_STREQ(s.check.amount, c.words);
    }
}

TEST_F(Cycle, WordsOnTheFaceAreCutAt55Characters)
{
    run(fields("", "", "", "X", "777777.77", "")); // stop at the first question
    ASSERT_EQ(answer, -1);
    // Makes sure the sample is long enough for the cut to happen at all.
    ASSERT_GT(strlen(dollar_word), 55u);
    EXPECT_STREQ(s.check.amount, dollar_word) << "the check keeps all of it";
    // The words take columns 3 to 57; from 58 on the face's own line must be untouched in both
    // text and colour.
    EXPECT_EQ(face(3, 9, 55), std::string(dollar_word, 55));
    EXPECT_EQ(face(58, 9, 9), "__DOLLARS") << "the face's line goes on after the cut";
    EXPECT_EQ(console_cell(abs_x(57), abs_y(9)).attr, 0x74);
    EXPECT_EQ(console_cell(abs_x(58), abs_y(9)).attr, 0x70);

    SetUp();
    run(fields("", "", "", "X", "5.00", ""));
    EXPECT_EQ(face(3, 9, 22), "* FIVE AND 00/100 *___");
}

// Only N or n at the first question returns to the number field; any other key counts as yes. At
// the second and third it is the reverse: only Y or y is a yes, so "Yxy" skips printing and starts
// another check.
TEST_F(Cycle, QuestionsInTheirOrderEachAnsweredByOneKey)
{
    const struct {
        const char *what;
        std::string answers;
        const char *prompt; // where the cycle waits next
    } cases[] = {
        {"correct?", "", correct_prompt},
        {"print? after Y", "Y", print_prompt},
        {"print? after any key", "x", print_prompt},
        {"another? after not printing", "yN", another_prompt},
        {"list? after no other", "YNn", list_prompt},
        {"list? after any key", "YN\r", list_prompt},
        {"again after N", "N", number_prompt},
        {"again after n", "n", number_prompt},
        {"again after another", "YNY", number_prompt},
        {"again after another, small y", "Yxy", number_prompt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        run(fields() + c.answers);
        ASSERT_EQ(answer, -1);
        EXPECT_EQ(bar_at(strlen(c.prompt)), c.prompt);
        // This compares addresses, not text, so the table has to use the number_prompt array
        // itself and not a copy of its words.
        EXPECT_EQ(console_cursor_shape(),
                  c.prompt == number_prompt ? CURSOR_NORMAL : CURSOR_HIDDEN);
        EXPECT_EQ(s.check_counter, 0);
    }
}

// An extended key is one key, whatever its second code: F1, an arrow, a character that code
// page 437 lacks, and the keys whose second code is a letter that answers a question.
TEST_F(Cycle, AnExtendedKeyAnswersOneQuestionWhole)
{
    const struct {
        const char *what;
        // The length is passed because the zero byte would otherwise end the literal. If a second
        // code were left unread it would answer the next question: the N of "\0N" would move on
        // from the print question to the one about another check.
        std::string answers;
        const char *prompt; // where the cycle waits next
    } cases[] = {
        {"F1 at correct?", std::string("\0;", 2), print_prompt},
        {"a character not in code page 437 at correct?", std::string("\0\xFF", 2), print_prompt},
        {"second code N at correct?", std::string("\0N", 2), print_prompt},
        {"second code Y at print?", std::string("Y\0Y", 3), another_prompt},
        {"an arrow at another?", std::string("YN\0H", 4), list_prompt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        run(fields() + c.answers);
        ASSERT_EQ(answer, -1);
        EXPECT_EQ(bar_at(strlen(c.prompt)), c.prompt);
        EXPECT_EQ(s.check_counter, 0);
    }
}

TEST_F(Cycle, ReturnsTheKeyThatAnsweredTheListQuestion)
{
    const char keys[] = {'Y', 'y', 'N', 'x'};
    for (char key : keys) {
        SCOPED_TRACE(key);
        SetUp();
        // Correct, not printed, no other check, and then the key under test, which comes back with
        // its case unchanged.
        run(fields() + "YNN" + key);
        EXPECT_EQ(answer, key);
    }
    SetUp();
    run(fields() + "YNN" + std::string("\0;", 2));
    EXPECT_EQ(answer, 0) << "an extended key's first code";
    EXPECT_THROW(getch(), keys_exhausted) << "its second code read with it";
}

TEST_F(Cycle, ReEnteringOverwritesTheCheckFieldByField)
{
    // The second pass is shorter in every text field, so a leftover tail of "FIRST PAYEE" or the
    // old memo would show. Its bare Enters take number 8, one after the 7, and the system date.
    run(fields("7", "12/25", "92", "FIRST PAYEE", "10.00", "FIRST") + "N" +
        fields("", "", "", "B", "2.00", ""));
    ASSERT_EQ(answer, -1);
    EXPECT_STREQ(s.check.number, "8");
    EXPECT_STREQ(s.check.date, "Dec. 25   92");
    EXPECT_STREQ(s.check.payee, "B");
    EXPECT_STREQ(s.check.item, "");
    EXPECT_EQ(s.dollars, 200);
    EXPECT_EQ(face(12, 7, 12), "B___________") << "a fresh face on every pass";
}

// Printing belongs to the check printer and the log; the cycle only hands over on "Y".
TEST_F(Cycle, PrintAnswerHandsTheCheckToThePrinterAndTheLog)
{
    // mkdtemp writes the folder's name over the X's, so this must be a writable array.
    char folder[] = "/tmp/veldran-cycle-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::filesystem::path was = std::filesystem::current_path();
    // CHECK.LOG and PRN are looked up in the current directory, so the test moves into an empty
    // folder of its own.
    std::filesystem::current_path(folder);

    // "Y" prints: the load panel takes a key, then another check is asked for.
    run(fields("1001") + "Yy" + " " + "Y");
    // After the fields, Y says the check is correct, y prints it, the space answers the load panel
    // and the last Y asks for another check.
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(bar_at(strlen(number_prompt)), number_prompt);
    EXPECT_EQ(s.check_counter, 1);
    EXPECT_STREQ(s.multichecks[0].number, "1001");
    EXPECT_STREQ(s.multichecks[0].payee, "ACME CO");
    // Printing is what books the check: 10000 less 1000 cents.
    EXPECT_EQ(s.balance, 9000);
    EXPECT_TRUE(std::filesystem::exists("CHECK.LOG"));
    EXPECT_GT(std::filesystem::file_size("PRN"), 0u);
    EXPECT_EQ(console_row_text(20, 32, 48), " Balance: $90.00 ") << "on the next pass";

    // The directory must be restored before the folder is removed. Use EXPECT rather than ASSERT
    // between the switch and this line: a failing ASSERT returns at once and would leave later
    // tests running in the temporary folder.
    std::filesystem::current_path(was);
    std::filesystem::remove_all(folder);
}

} // namespace
