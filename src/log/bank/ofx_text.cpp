// ofx_text.cpp — one pass over an OFX file's text, SGML or XML alike: an element followed by
// text is a field (its end tag, if any, closes nothing), any other is an aggregate, closed by
// its own end tag or by that of one around it, as SGML lets a file leave them open. The
// pass keeps only what the register reads of it and stops at the first hostile shape.
#include "ofx_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include <libofx/libofx.h>

namespace {

struct scan {
    const char *data;
    size_t size, at = 0;
    long line = 1;
    std::vector<std::string> open; // the aggregates open, outermost first
    int statement = -1, transaction = -1;
    struct ofx_text *text;
    std::string tag; // the end tag being read, and where it ends
    size_t tag_end = 0;
};

} // namespace

static std::string upper(const char *from, size_t n)
{
    std::string s(from, n);
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text between two tags, trimmed, with the entities that OFX uses made characters.
static std::string value_of(const char *from, size_t n)
{
    while (n > 0 && isspace(static_cast<unsigned char>(*from)))
        from++, n--;
    while (n > 0 && isspace(static_cast<unsigned char>(from[n - 1])))
        n--;
    std::string v;
    static const char *const entities[][2] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
    for (size_t i = 0; i < n; i++) {
        bool replaced = false;
        for (const auto &e : entities) {
            size_t k = strlen(e[0]);
            if (!replaced && i + k <= n && strncmp(from + i, e[0], k) == 0)
                v += e[1], i += k - 1, replaced = true;
        }
        if (!replaced)
            v += from[i];
    }
    return v;
}

// The aggregate that a field is in: the innermost open one of those that the register
// reads or that hold a field of the same name (an ACCTID of BANKACCTTO is not the
// statement's); an empty field of SGML, left open, is passed over.
static const std::string &parent(const scan *s)
{
    static const std::string none;
    static const char *const known[] = {
        "STMTTRN",      "BANKACCTFROM", "CCACCTFROM",  "INVACCTFROM", "BANKACCTTO", "CCACCTTO",
        "INVACCTTO",    "BANKTRANLIST", "INVTRANLIST", "INVBANKTRAN", "PAYEE",      "CURRENCY",
        "ORIGCURRENCY", "STMTRS",       "CCSTMTRS",    "INVSTMTRS",   "LEDGERBAL",  "AVAILBAL"};
    for (size_t k = s->open.size(); k-- > 0;)
        for (const char *name : known)
            if (s->open[k] == name)
                return s->open[k];
    return none;
}

static void field(scan *s, const std::string &name, const std::string &value)
{
    const std::string &in = parent(s);
    ofx_text *t = s->text;
    if (s->statement >= 0 && name == "ACCTID" &&
        (in == "BANKACCTFROM" || in == "CCACCTFROM" || in == "INVACCTFROM"))
        t->statements[static_cast<size_t>(s->statement)].account = value;
    if (s->statement >= 0 && (in == "BANKTRANLIST" || in == "INVTRANLIST")) {
        ofx_statement_text &st = t->statements[static_cast<size_t>(s->statement)];
        if (name == "DTSTART")
            st.start = value;
        else if (name == "DTEND")
            st.end = value;
    }
    if (s->transaction >= 0 && in == "STMTTRN") {
        ofx_transaction_text &tr = t->transactions[static_cast<size_t>(s->transaction)];
        if (name == "FITID")
            tr.id = value;
        else if (name == "DTPOSTED")
            tr.posted = value;
        else if (name == "CHECKNUM")
            tr.check_number = value;
        else if (name == "TRNAMT")
            tr.amount = value;
    }
}

static void opened(scan *s, const std::string &name)
{
    ofx_text *t = s->text;
    if (name == "STMTRS" || name == "CCSTMTRS" || name == "INVSTMTRS") {
        enum ofx_kind kind = name == "STMTRS"     ? OFX_TEXT_BANK
                             : name == "CCSTMTRS" ? OFX_TEXT_CARD
                                                  : OFX_TEXT_INVESTMENT;
        t->statements.push_back(ofx_statement_text{kind, {}, {}, {}});
        s->statement = static_cast<int>(t->statements.size()) - 1;
    } else if (name == "STMTTRN") {
        t->transactions.push_back(
            ofx_transaction_text{s->statement, {}, {}, {}, {}, s->line, s->at, s->at});
        s->transaction = static_cast<int>(t->transactions.size()) - 1;
    }
    s->open.push_back(name);
}

static void closed(scan *s, const std::string &name)
{
    ofx_text *t = s->text;
    if (name == "STMTTRN" && s->transaction >= 0) {
        ofx_transaction_text &tr = t->transactions[static_cast<size_t>(s->transaction)];
        tr.end = name == s->tag ? s->tag_end : s->at; // closed by its own tag, or another
        const char *account = tr.statement >= 0
                                  ? t->statements[static_cast<size_t>(tr.statement)].account.c_str()
                                  : "";
        t->by_key[ofx_key(account, tr.id.c_str())].push_back(s->transaction);
        t->by_id[ofx_key("", tr.id.c_str())].push_back(s->transaction);
        s->transaction = -1;
    }
    if (name == "STMTRS" || name == "CCSTMTRS" || name == "INVSTMTRS")
        s->statement = -1;
}

// An end tag closes its aggregate and every one left open inside it; an end tag of a
// field, or of nothing open, closes nothing.
static void end_tag(scan *s, const std::string &name)
{
    for (size_t k = s->open.size(); k-- > 0;) {
        if (s->open[k] != name)
            continue;
        while (s->open.size() > k) {
            std::string last = s->open.back();
            s->open.pop_back();
            closed(s, last);
        }
        return;
    }
}

static bool fail(const scan *s, char *problem, size_t size, const char *what)
{
    snprintf(problem, size, "line %ld: %s", s->line, what);
    return false;
}

static void count_lines(scan *s, size_t from, size_t to)
{
    for (size_t i = from; i < to; i++)
        s->line += s->data[i] == '\n';
}

// A declaration or instruction (<?xml … ?>, <!-- … -->): the XML one names the charset.
static void declaration(scan *s, size_t end)
{
    std::string text = upper(s->data + s->at, end - s->at);
    if (text.rfind("<?XML", 0) == 0 && (text.find("WINDOWS-1252") != std::string::npos ||
                                        text.find("CP1252") != std::string::npos))
        s->text->windows_1252 = true;
}

bool ofx_text_read(const char *data, size_t size, struct ofx_text *text, char *problem,
                   size_t problem_size)
{
    *text = ofx_text{};
    scan s{data, size, 0, 1, {}, -1, -1, text, {}, 0};
    const void *first = memchr(data, '<', size);
    s.at = first != nullptr ? static_cast<size_t>(static_cast<const char *>(first) - data) : size;
    count_lines(&s, 0, s.at);
    while (s.at < size) {
        const char *close = static_cast<const char *>(memchr(data + s.at, '>', size - s.at));
        if (close == nullptr)
            break;
        size_t end = static_cast<size_t>(close - data);
        if (end - s.at > OFX_FIELD_MAX)
            return fail(&s, problem, problem_size, "a tag longer than 64 KiB");
        bool ending = data[s.at + 1] == '/';
        bool other = data[s.at + 1] == '?' || data[s.at + 1] == '!';
        std::string name = upper(data + s.at + 1 + ending, end - s.at - 1 - ending);
        if (other)
            declaration(&s, end);
        count_lines(&s, s.at, end);
        const void *next = memchr(data + end, '<', size - end);
        size_t after =
            next != nullptr ? static_cast<size_t>(static_cast<const char *>(next) - data) : size;
        if (after - end - 1 > OFX_FIELD_MAX)
            return fail(&s, problem, problem_size, "a field longer than 64 KiB");
        std::string value = value_of(data + end + 1, after - end - 1);
        if (ending) {
            s.tag = name, s.tag_end = end + 1;
            end_tag(&s, name);
        } else if (!other && !value.empty())
            field(&s, name, value);
        else if (!other) {
            opened(&s, name);
            if (s.open.size() > OFX_DEPTH_MAX)
                return fail(&s, problem, problem_size, "elements nested deeper than 64");
        }
        count_lines(&s, end, after);
        s.at = after;
    }
    s.tag.clear();
    while (!s.open.empty())
        end_tag(&s, s.open.front());
    return true;
}

std::string ofx_key(const char *account, const char *id)
{
    return std::string(account, strnlen(account, OFX_ACCTID_LENGTH - 1)) + '\n' +
           std::string(id, strnlen(id, OFX_FITID_LENGTH - 1));
}
