// fuzz_amount.cpp — the amount check and its words on any text: a text is accepted only in
// the amount's form (at most 9 characters, no comma, a point, no point among the last
// two), a rejected one leaves the words as they were, and the words of an accepted one
// read back, word by word, to the dollars of the text and its last two characters as cents.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "check_screen.h"
#include "console_test.h"
#include "convdoll.h"
#include "fuzz_check.h"

static bool in_form(const std::string &text)
{
    size_t n = text.size();
    return n <= 9 && text.find(',') == std::string::npos && text.find('.') != std::string::npos &&
           n >= 2 && text[n - 1] != '.' && text[n - 2] != '.';
}

// The number the text begins with: blanks, a sign, then digits up to the first other byte.
static long dollars_of(const std::string &text)
{
    size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos)
        return 0;
    if (text[i] == '+' || text[i] == '-')
        i++;
    long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++)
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
    if (!in_form(text))
        FUZZ_CHECK(result == 1);
    if (result == 1)
        FUZZ_CHECK(memcmp(before, dollar_word, sizeof before) == 0);
    else
        check_words(text);
    return 0;
}
