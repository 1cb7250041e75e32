// bank_statements.cpp — the lines of a statement, as its reader found them, each told apart: a
// check the user wrote, a check the bank wrote for a bill-pay service, or another debit or credit,
// which is counted and never matched. A line that an earlier file already held (statements that
// overlap) is counted once.
#include "bank_statements.h"

#include <cctype>
#include <cstring>

#include "log_text.h"

static bool word_at(const char *words, size_t at, const char *word, bool figures_may_follow = false)
{
    size_t n = strlen(word);
    if (at > 0 && isalnum(static_cast<unsigned char>(words[at - 1])))
        return false;
    for (size_t i = 0; i < n; i++)
        if (toupper(static_cast<unsigned char>(words[at + i])) != word[i])
            return false;
    unsigned char next = static_cast<unsigned char>(words[at + n]);
    return !isalnum(next) || (figures_may_follow && isdigit(next));
}

static bool has_word(const char *words, const char *word)
{
    for (size_t at = 0; words[at] != '\0'; at++)
        if (word_at(words, at, word))
            return true;
    return false;
}

// The figures after "CHECK" or another word for it at at: blanks, a "#", "NO." or
// "NUMBER" perhaps, then 1 to 12 figures that end a word and are no date ("CHECK 11/05").
static bool figures_after(const char *words, size_t at, char *number, size_t size)
{
    while (words[at] == ' ')
        at++;
    for (const char *mark : {"#", "NO.", "NO", "NUMBER"})
        if (strncmp(words + at, mark, strlen(mark)) == 0 &&
            (mark[0] == '#' || mark[strlen(mark) - 1] == '.' || word_at(words, at, mark))) {
            at += strlen(mark);
            break;
        }
    while (words[at] == ' ' || words[at] == '#')
        at++;
    const char *figures = words + at;
    size_t n = strspn(figures, "0123456789");
    if (n == 0 || n > 12 || isalnum(static_cast<unsigned char>(figures[n])))
        return false;
    if (strchr("/.-", figures[n]) != nullptr && figures[n] != '\0' &&
        isdigit(static_cast<unsigned char>(figures[n + 1])))
        return false;
    snprintf(number, size, "%.*s", static_cast<int>(n), figures);
    return true;
}

// Words that name a check that is not one the user wrote.
static bool not_the_users(const char *words)
{
    for (const char *word :
         {"RETURNED", "DEPOSITED", "FEE", "CHECK ORDER", "CHECKS ORDER", "CHECK PRINTING"})
        if (has_word(words, word))
            return true;
    return false;
}

bool number_in_words(const char *words, char *number, size_t size)
{
    if (not_the_users(words))
        return false;
    for (size_t at = 0; words[at] != '\0'; at++) {
        for (const char *word : {"CHECK", "CHK", "CHQ", "CHEQUE", "CK"}) {
            if (word_at(words, at, word, true) &&
                figures_after(words, at + strlen(word), number, size))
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
    if (not_the_users(line->name) || not_the_users(line->memo))
        return false;
    if (line->check_number[0] != '\0' &&
        strspn(line->check_number, "0") < strlen(line->check_number)) {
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

// The key of a line that an earlier file may have held: its account and FITID, or for a
// CSV its number, amount and day.
static std::string seen_key(const struct statements *all, const struct bank_check *check)
{
    char key[48];
    if (check->id[0] != '\0')
        return std::string("F") + all->files[static_cast<size_t>(check->statement)].account + '\n' +
               check->id;
    number_key(check->number, key, sizeof key);
    char text[120];
    snprintf(text, sizeof text, "C%s\n%lld\n%d-%d-%d", key, static_cast<long long>(check->cents),
             check->posted.year, check->posted.month, check->posted.day);
    return text;
}

// The same line in an earlier file (statements that overlap).
static bool seen_before(struct statements *all, const struct bank_check *check)
{
    auto found = all->seen.emplace(seen_key(all, check), check->statement);
    return !found.second && found.first->second != check->statement;
}

void statement_add(struct statements *all, const struct bank_line *line)
{
    struct bank_line in = *line;
    in.statement = static_cast<int>(all->files.size()) - 1;
    statement_add_to(all, &in);
}

void statement_add_to(struct statements *all, const struct bank_line *line)
{
    statement_file &file = all->files[static_cast<size_t>(line->statement)];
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
    check.statement = line->statement;
    check.pending = line->pending;
    if (seen_before(all, &check)) {
        file.repeated++;
        return;
    }
    file.checks++;
    all->checks.push_back(check);
}
