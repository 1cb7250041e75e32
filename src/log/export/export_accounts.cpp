// export_accounts.cpp — the rules of an accounts file read and matched against payees. A
// rule's pattern and account are parted by a tab or two blanks or more, since a payee may
// hold single blanks and an account name holds neither; a line that begins with # is a
// comment.
#include "export_accounts.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "log_text.h"

bool account_name(const char *name)
{
    return name[0] != '\0' && strstr(name, "  ") == nullptr && strchr(name, '\t') == nullptr &&
           strchr(name, '\n') == nullptr && strchr(name, '\r') == nullptr;
}

// The character at *at, moved past, in small letters: ASCII and the Latin-1 letters that
// payees carry (É and é, Ü and ü), so that a rule matches a payee in any case.
static unsigned long folded(const char **at)
{
    const unsigned char *c = reinterpret_cast<const unsigned char *>(*at);
    unsigned long code = c[0];
    size_t n = 1;
    if (c[0] >= 0xC0 && c[0] < 0xE0 && (c[1] & 0xC0) == 0x80)
        code = (c[0] & 0x1FUL) << 6 | (c[1] & 0x3FUL), n = 2;
    *at += n;
    if (code < 0x80)
        return static_cast<unsigned long>(tolower(static_cast<int>(code)));
    if (code >= 0xC0 && code <= 0xDE && code != 0xD7)
        return code + 0x20;
    return code;
}

// Goes back to the last * on a mismatch, so that no pattern takes long.
bool pattern_matches(const char *pattern, const char *text)
{
    const char *star = nullptr, *resume = nullptr;
    while (*text != '\0') {
        const char *p = pattern, *t = text;
        if (*pattern == '*') {
            star = pattern++, resume = text;
        } else if (*pattern != '\0' && folded(&p) == folded(&t)) {
            pattern = p, text = t;
        } else if (star != nullptr) {
            pattern = star + 1;
            folded(&resume);
            text = resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        pattern++;
    return *pattern == '\0';
}

// Parts a trimmed line at its last tab or run of two blanks; false when it has none.
static bool parted(const std::string &line, account_rule *rule)
{
    size_t gap = std::string::npos;
    for (size_t i = 0; i + 1 < line.size(); i++)
        if (line[i] == ' ' && line[i + 1] == ' ')
            gap = i;
    if (gap == std::string::npos)
        return false;
    size_t start = gap;
    while (start > 0 && line[start - 1] == ' ')
        start--;
    size_t end = gap;
    while (end < line.size() && line[end] == ' ')
        end++;
    rule->pattern = line.substr(0, start);
    rule->account = line.substr(end);
    return !rule->pattern.empty() && account_name(rule->account.c_str());
}

bool accounts_read(const char *path, account_rules *rules, FILE *err)
{
    FILE *f = fopen(path, "rb");
    if (f == nullptr) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", path, strerror(errno));
        return false;
    }
    char *raw = nullptr;
    size_t capacity = 0;
    long number = 0;
    bool good = true;
    for (ssize_t got; good && (got = getline(&raw, &capacity, f)) >= 0;) {
        number++;
        std::string line(raw, static_cast<size_t>(got));
        for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', tab))
            line.replace(tab, 1, "  "); // a tab parts like two blanks
        char text[512];
        text_utf8(text, sizeof text, line.data(), line.size());
        if (text[0] == '\0' || text[0] == '#')
            continue;
        account_rule rule;
        good = parted(text, &rule);
        if (good)
            rules->push_back(rule);
        else
            fprintf(err, "veldran-log: %s:%ld: not a payee pattern, two blanks and an account\n",
                    path, number);
    }
    good = good && ferror(f) == 0;
    free(raw);
    fclose(f);
    return good;
}

const char *account_for(const account_rules *rules, const char *payee, const char *fallback)
{
    for (const account_rule &rule : *rules)
        if (pattern_matches(rule.pattern.c_str(), payee))
            return rule.account.c_str();
    return fallback;
}
