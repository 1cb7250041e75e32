// fuzz_amount.cpp — the amount check and its words on any text: a text is accepted exactly
// when it has the amount's form (blanks, up to six digits, a point, two digits, at most 9
// characters), a rejected one leaves the words as they were, and the words of an accepted
// one read back, word by word, to its dollars and cents, which are also the cents it books.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "check_money.h"
#include "check_screen.h"
#include "console_test.h"
#include "convdoll.h"
#include "fuzz_check.h"

static bool is_digits(const std::string &text)
{
    return text.find_first_not_of("0123456789") == std::string::npos;
}

static bool in_form(const std::string &text)
{
    size_t n = text.size(), from = text.find_first_not_of(' ');
    return n <= 9 && n >= 3 && from != std::string::npos && from <= n - 3 && text[n - 3] == '.' &&
           is_digits(text.substr(from, n - 3 - from)) && is_digits(text.substr(n - 2));
}

// The dollars of a text in the form: the digits between the blanks and the point.
static long dollars_of(const std::string &text)
{
    long v = 0;
    for (size_t i = text.find_first_not_of(' '); text[i] != '.'; i++)
        v = v * 10 + (text[i] - '0');
    return v;
}

static const char *const units[] = {"ONE", "TWO",   "THREE", "FOUR", "FIVE",
                                    "SIX", "SEVEN", "EIGHT", "NINE"};
static const char *const teens[] = {"TEN",     "ELEVEN",  "TWELVE",    "THIRTEEN", "FOURTEEN",
                                    "FIFTEEN", "SIXTEEN", "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
static const char *const tens[] = {"TWENTY", "THIRTY",  "FORTY",  "FIFTY",
                                   "SIXTY",  "SEVENTY", "EIGHTY", "NINETY"};

static int word_value(const std::string &word)
{
    for (int i = 0; i < 9; i++)
        if (word == units[i])
            return i + 1;
    for (int i = 0; i < 10; i++)
        if (word == teens[i])
            return 10 + i;
    for (int i = 0; i < 8; i++) {
        if (word == tens[i])
            return 20 + 10 * i;
        std::string prefix = std::string(tens[i]) + "-";
        if (word.compare(0, prefix.size(), prefix) == 0) {
            int unit = word_value(word.substr(prefix.size()));
            return unit >= 1 && unit <= 9 ? 20 + 10 * i + unit : -1;
        }
    }
    return -1;
}

// The dollars that the words name, read as a person reads them; -1 when they name none.
static long read_back(const std::string &words)
{
    long thousands = 0, group = 0, small = 0;
    bool seen_thousand = false, seen_hundred = false, seen_small = false;
    size_t at = 0;
    while (at < words.size()) {
        size_t end = words.find(' ', at);
        if (end == std::string::npos)
            end = words.size();
        std::string word = words.substr(at, end - at);
        at = end + 1;
        if (word.empty())
            continue; // the double blanks of the amount line
        if (word == "HUNDRED") {
            if (!seen_small || small > 9 || seen_hundred)
                return -1;
            group = small * 100;
            small = 0;
            seen_small = false;
            seen_hundred = true;
        } else if (word == "THOUSAND") {
            if (seen_thousand)
                return -1;
            thousands = group + small;
            group = small = 0;
            seen_small = seen_hundred = false;
            seen_thousand = true;
        } else {
            int value = word_value(word);
            if (value < 0 || seen_small)
                return -1;
            small = value;
            seen_small = true;
        }
    }
    return thousands * 1000 + group + small;
}

static void check_words(const std::string &text)
{
    const char *end = static_cast<const char *>(memchr(dollar_word, '\0', sizeof dollar_word));
    FUZZ_CHECK(end != nullptr);
    std::string line(static_cast<const char *>(dollar_word), end);
    std::string tail = " AND " + text.substr(text.size() - 2) + "/100 *";
    FUZZ_CHECK(line.size() >= 2 + tail.size());
    FUZZ_CHECK(line.compare(0, 2, "* ") == 0);
    FUZZ_CHECK(line.compare(line.size() - tail.size(), tail.size(), tail) == 0);
    std::string words = line.substr(2, line.size() - 2 - tail.size());
    FUZZ_CHECK(read_back(words) == dollars_of(text));
    money_cents cents = (text[text.size() - 2] - '0') * 10 + (text[text.size() - 1] - '0');
    FUZZ_CHECK(money_read(text.c_str()) == dollars_of(text) * 100 + cents);
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    console_headless(); // the rejections are shown in the message bar
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 64)
        return 0;
    fuzz_begin(data, size);
    std::string text(reinterpret_cast<const char *>(data), size);
    text = text.c_str(); // the routine sees the text up to its first NUL
    char before[sizeof dollar_word];
    memcpy(before, dollar_word, sizeof before);
    int result = change_dollars(text.c_str());
    FUZZ_CHECK(result == 0 || result == 1);
    FUZZ_CHECK(result == (in_form(text) ? 0 : 1));
    if (result == 1)
        FUZZ_CHECK(memcmp(before, dollar_word, sizeof before) == 0);
    else
        check_words(text);
    return 0;
}
