// bank_statements.cpp — the lines of a statement, as its reader found them, each told apart: a
// check the user wrote, a check the bank wrote for a bill-pay service, or another debit or credit,
// which is counted and never matched. A line that an earlier file already held (statements that
// overlap) is counted once.
#include "bank_statements.h"

#include <cctype>
#include <cstring>

#include "log_text.h"

static bool word_at(const char *words, size_t at, const char *word)
{
    size_t n = strlen(word);
    if (at > 0 && isalnum(static_cast<unsigned char>(words[at - 1])))
        return false;
    for (size_t i = 0; i < n; i++)
        if (toupper(static_cast<unsigned char>(words[at + i])) != word[i])
            return false;
    return !isalnum(static_cast<unsigned char>(words[at + n]));
}

// The figures after "CHECK" or "CHK" at at: blanks, a "#" perhaps, then 1 to 12 figures
// that end a word.
static bool figures_after(const char *at, char *number, size_t size)
{
    while (*at == ' ')
        at++;
    if (*at == '#')
        at++;
    while (*at == ' ')
        at++;
    size_t n = strspn(at, "0123456789");
    if (n == 0 || n > 12 || isalnum(static_cast<unsigned char>(at[n])))
        return false;
    snprintf(number, size, "%.*s", static_cast<int>(n), at);
    return true;
}

bool number_in_words(const char *words, char *number, size_t size)
{
    for (size_t at = 0; words[at] != '\0'; at++) {
        for (const char *word : {"CHECK", "CHK"}) {
            if (word_at(words, at, word) && figures_after(words + at + strlen(word), number, size))
                return true;
        }
    }
    return false;
}

static bool names_bill_pay(const char *words)
{
    for (size_t at = 0; words[at] != '\0'; at++)
        if (word_at(words, at, "BILLPAY") || word_at(words, at, "BILL PAY"))
            return true;
    return false;
}

// The check's number, when the line is a check: its own (CHECKNUM, the CSV's column), or
// for a line whose type says CHECK its reference, else the one its words give.
static bool check_number_of(const struct bank_line *line, char *number, size_t size)
{
    if (line->check_number[0] != '\0') {
        snprintf(number, size, "%s", line->check_number);
        return true;
    }
    if (line->type_check && line->reference[0] != '\0') {
        snprintf(number, size, "%s", line->reference);
        return true;
    }
    number[0] = '\0';
    return number_in_words(line->name, number, size) || number_in_words(line->memo, number, size) ||
           line->type_check;
}

// The same line in an earlier file: the same FITID, or for a CSV the same number, amount
// and day.
static bool seen_before(const struct statements *all, const struct bank_check *check)
{
    char key[48], other[48];
    number_key(check->number, key, sizeof key);
    for (const bank_check &c : all->checks) {
        if (c.statement == check->statement)
            continue;
        if (check->id[0] != '\0'
                ? strcmp(c.id, check->id) == 0
                : c.cents == check->cents && day_compare(&c.posted, &check->posted) == 0 &&
                      (number_key(c.number, other, sizeof other), strcmp(key, other) == 0))
            return true;
    }
    return false;
}

void statement_add(struct statements *all, const struct bank_line *line)
{
    statement_file &file = all->files.back();
    struct bank_check check {};
    if (line->cents >= 0 || !check_number_of(line, check.number, sizeof check.number)) {
        file.others++;
        return;
    }
    if (names_bill_pay(line->name) || names_bill_pay(line->memo)) {
        file.bill_pay++;
        return;
    }
    check.cents = -line->cents;
    check.posted = line->posted;
    snprintf(check.name, sizeof check.name, "%s", line->name[0] != '\0' ? line->name : line->memo);
    snprintf(check.id, sizeof check.id, "%s", line->id);
    check.record = line->record;
    check.statement = static_cast<int>(all->files.size()) - 1;
    if (seen_before(all, &check)) {
        file.repeated++;
        return;
    }
    file.checks++;
    all->checks.push_back(check);
}
