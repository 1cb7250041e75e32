// bank_ofx.cpp — an OFX or QFX statement (1.x SGML or 2.x XML) read through libofx, with
// the file's own text beside it (ofx_text.cpp) for what the library turns or cuts: its
// dates, which it hands over as UTC times (an evening posting would fall on the next day,
// month 13 on January), its check numbers, cut at twelve characters, its amounts, which it
// hands over as doubles (no double holds every amount to the cent), and its statements,
// each filed with its own account and period. The library's messages are silenced and its
// results told in the register's words, its fields are read by their size since a full one
// has no NUL, and an XML file's text comes in the file's own charset.
#include "bank_ofx.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include <libofx/libofx.h>

#include "bank_amount.h"
#include "log_text.h"
#include "ofx_text.h"

#ifndef VELDRAN_OFX_DTD_DIR
#define VELDRAN_OFX_DTD_DIR "/usr/share/libofx7/libofx/dtd/"
#endif

// The transactions that libofx is given at a time.
constexpr size_t OFX_PART = 1000;

namespace {

struct ofx_reading {
    struct statements *all;
    const char *name;
    FILE *err;
    struct ofx_text text;
    std::vector<int> files; // each of the text's statements: its file in all, or -1
    long transactions = 0;
    std::string fault; // the first transaction that could not be read
};

} // namespace

// The day that an OFX date names as written (YYYYMMDD, then perhaps a time and an offset:
// the day is the bank's, in its own offset); false when it names none.
static bool day_written(const std::string &text, struct log_day *day)
{
    if (text.size() < 8 || strspn(text.c_str(), "0123456789") < 8)
        return false;
    int y = 0, m = 0, d = 0;
    if (sscanf(text.c_str(), "%4d%2d%2d", &y, &m, &d) != 3 || !day_is_real(y, m, d))
        return false;
    *day = log_day{y, m, d};
    return true;
}

// Where the figures after an amount's decimal mark begin (the mark is the later of a point
// and a comma, as bank_amount_read takes it with a decimal comma); with none, its end.
static size_t decimals_at(const std::string &text)
{
    size_t point = text.find_last_of(".,");
    return point == std::string::npos ? text.size() : point + 1;
}

// Cents from the TRNAMT as the bank wrote it, read as a bank's CSV amount is, with the decimal
// comma that OFX allows: zeros past the cents are let be ("-20.500"), any other third decimal
// is refused (third set), and so is an amount out of a bank's range.
static bool cents_written(const std::string &text, money_cents *cents, bool *third)
{
    std::string amount = text;
    size_t from = decimals_at(amount), to = from;
    while (to < amount.size() && amount[to] >= '0' && amount[to] <= '9')
        to++;
    size_t extra = from + 2;
    while (to > extra && amount[to - 1] == '0')
        amount.erase(--to, 1);
    *third = to > extra;
    return !*third && bank_amount_read(amount.c_str(), true, cents);
}

// clang-format off
// Windows-1252's characters at 0x80 to 0x9F; 0 where it has none (then as Latin-1).
static const unsigned short cp1252_high[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
// clang-format on

static std::string utf8_of_1252(const char *text, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; i++) {
        unsigned c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 && c < 0xA0 && cp1252_high[c - 0x80] != 0)
            c = cp1252_high[c - 0x80];
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
            out += static_cast<char>(0xC0 | (c >> 6)), out += static_cast<char>(0x80 | (c & 0x3F));
        else
            out += static_cast<char>(0xE0 | (c >> 12)),
                out += static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

template <size_t N>
static void field(const ofx_reading *r, char *to, size_t size, const char (&from)[N], int valid)
{
    size_t n = valid ? strnlen(from, N) : 0;
    if (r->text.windows_1252 && !utf8_valid(from, n)) {
        std::string text = utf8_of_1252(from, n);
        text_utf8(to, size, text.c_str(), text.size());
    } else {
        text_utf8(to, size, from, n);
    }
}

static void fault(ofx_reading *r, const char *what, const char *id)
{
    if (!r->fault.empty())
        return;
    char text[200];
    snprintf(text, sizeof text, "transaction %ld%s%s%s: %s", r->transactions,
             id[0] ? " (FITID " : "", id, id[0] ? ")" : "", what);
    r->fault = text;
}

static ofx_transaction_text *
first_untaken(ofx_reading *r, const std::unordered_map<std::string, std::vector<int>> &in,
              const std::string &key)
{
    auto found = in.find(key);
    if (found != in.end())
        for (int k : found->second)
            if (!r->text.transactions[static_cast<size_t>(k)].taken)
                return &r->text.transactions[static_cast<size_t>(k)];
    return nullptr;
}

// The file's own text of the library's transaction: the first not yet taken of its account
// and FITID, else (an account that the library did not name) of its FITID; nullptr when
// the text has none (an investment's own transactions).
static ofx_transaction_text *text_of(ofx_reading *r, const struct OfxTransactionData &data)
{
    const char *account = data.account_ptr != nullptr && data.account_ptr->account_number_valid
                              ? data.account_ptr->account_number
                              : "";
    char id[OFX_FITID_LENGTH];
    snprintf(id, sizeof id, "%.*s", static_cast<int>(strnlen(data.fi_id, sizeof data.fi_id)),
             data.fi_id_valid ? data.fi_id : "");
    ofx_transaction_text *text = first_untaken(r, r->text.by_key, ofx_key(account, id));
    return text != nullptr ? text : first_untaken(r, r->text.by_id, ofx_key("", id));
}

// A check number as the bank wrote it, its leading zeros let be: all zeros is none.
static void number_written(const std::string &text, char *to, size_t size)
{
    size_t zeros = text.find_first_not_of('0');
    std::string figures = zeros == std::string::npos ? std::string() : text.substr(zeros);
    text_utf8(to, size, figures.c_str(), figures.size());
}

// The amount of a transaction, from its TRNAMT text alone; false when it is left out or
// the file refused.
static bool read_amount(ofx_reading *r, const struct OfxTransactionData &data,
                        const ofx_transaction_text *text, struct bank_line *line)
{
    bool check = data.transactiontype_valid && data.transactiontype == OFX_CHECK;
    if (text->amount.empty() && check) {
        fprintf(r->err,
                "veldran-log: %s: left out: transaction %ld (FITID %s): a check with no "
                "amount\n",
                r->name, line->record, line->id);
        r->all->files[static_cast<size_t>(line->statement)].others++;
        return false;
    }
    if (text->amount.empty()) { // the library gives 0 for it: a guess, not the bank's word
        fault(r, "no amount (no TRNAMT in the file's text)", line->id);
        return false;
    }
    bool third = false;
    if (!cents_written(text->amount, &line->cents, &third)) {
        std::string why = third ? "an amount with more than two decimals"
                                : "\"" + text->amount.substr(0, 40) + "\" is no amount";
        fault(r, why.c_str(), line->id);
        return false;
    }
    return true;
}

static int on_transaction(const struct OfxTransactionData data, void *context)
{
    auto *r = static_cast<ofx_reading *>(context);
    struct bank_line line {};
    line.record = ++r->transactions;
    field(r, line.id, sizeof line.id, data.fi_id, data.fi_id_valid);
    ofx_transaction_text *text = text_of(r, data);
    bool investment = data.invtransactiontype_valid ||
                      (data.account_ptr != nullptr && data.account_ptr->account_type_valid &&
                       data.account_ptr->account_type == OfxAccountData::OFX_INVESTMENT);
    if (text == nullptr && !investment)
        fault(r, "not found in the file's text", line.id);
    if (text == nullptr || text->statement < 0 ||
        r->files[static_cast<size_t>(text->statement)] < 0)
        return 0; // an investment's
    text->taken = true;
    line.statement = r->files[static_cast<size_t>(text->statement)];
    if (!read_amount(r, data, text, &line))
        return 0;
    if (!day_written(text->posted, &line.posted)) {
        std::string why =
            text->posted.empty() ? "no posted date" : "\"" + text->posted + "\" is no date";
        fault(r, why.c_str(), line.id);
        return 0;
    }
    line.type_check = data.transactiontype_valid && data.transactiontype == OFX_CHECK;
    number_written(text->check_number, line.check_number, sizeof line.check_number);
    field(r, line.reference, sizeof line.reference, data.reference_number,
          data.reference_number_valid);
    field(r, line.name, sizeof line.name, data.name, data.name_valid);
    field(r, line.memo, sizeof line.memo, data.memo, data.memo_valid);
    statement_add_to(r->all, &line);
    return 0;
}

// One day of a statement's period, when it gives one; false after telling one that is no
// date.
static bool period_day(ofx_reading *r, const std::string &text, const char *which,
                       struct log_day *day)
{
    if (text.empty() || day_written(text, day))
        return true;
    fprintf(r->err, "veldran-log: %s: the statement's %s \"%s\" is no date\n", r->name, which,
            text.c_str());
    return false;
}

// Each bank or card statement of the file is a statement of its own (the first one in the
// file that statement_read made for it); an investment statement is left out and named.
static bool file_statements(ofx_reading *r)
{
    bool used = false;
    int bank = 0;
    for (const ofx_statement_text &st : r->text.statements)
        bank += st.kind != OFX_TEXT_INVESTMENT;
    for (const ofx_statement_text &st : r->text.statements) {
        if (st.kind == OFX_TEXT_INVESTMENT) {
            fprintf(r->err, "veldran-log: %s: left out: an investment statement (account %s)\n",
                    r->name, st.account.c_str());
            r->files.push_back(-1);
            continue;
        }
        if (used)
            r->all->files.push_back(statement_file{r->name, {}, {}});
        used = true;
        statement_file &file = r->all->files.back();
        r->files.push_back(static_cast<int>(r->all->files.size()) - 1);
        snprintf(file.account, sizeof file.account, "%s", bank > 1 ? st.account.c_str() : "");
        if (!period_day(r, st.start, "start", &file.start) ||
            !period_day(r, st.end, "end", &file.end))
            return false;
    }
    return true;
}

// libofx over one file, its transactions to on_transaction: its result (below 0: not read).
static int proc_file(ofx_reading *r, const char *path)
{
    ofx_ERROR_msg = ofx_WARNING_msg = ofx_INFO_msg = ofx_STATUS_msg = 0;
    ofx_PARSER_msg = ofx_DEBUG_msg = 0;
    LibofxContextPtr context = libofx_get_new_context();
    libofx_set_dtd_dir(context, VELDRAN_OFX_DTD_DIR);
    ofx_set_transaction_cb(context, on_transaction, r);
    int result = libofx_proc_file(context, path, OFX);
    libofx_free_context(context);
    return result;
}

// The file without the transactions outside [first, last): its envelope, and those.
static std::string part_of(const ofx_reading *r, const char *data, size_t size, size_t first,
                           size_t last)
{
    std::string part;
    size_t at = 0;
    const std::vector<ofx_transaction_text> &all = r->text.transactions;
    for (size_t k = 0; k < all.size(); k++) {
        part.append(data + at, all[k].begin - at);
        if (k >= first && k < last)
            part.append(data + all[k].begin, all[k].end - all[k].begin);
        at = all[k].end;
    }
    return part.append(data + at, size - at);
}

static int proc_part(ofx_reading *r, const std::string &part)
{
    const char *folder = getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") +
                       "/veldran-log-XXXXXX";
    int fd = mkstemp(path.data());
    bool written =
        fd >= 0 && write(fd, part.data(), part.size()) == static_cast<ssize_t>(part.size());
    if (fd >= 0)
        written = close(fd) == 0 && written;
    int result = written ? proc_file(r, path.c_str()) : -1;
    if (fd >= 0)
        unlink(path.c_str());
    if (!written)
        r->fault = std::string("cannot write a part of it to a temporary file: ") + strerror(errno);
    return result;
}

// libofx takes a time that grows with the square of a file's transactions: a long file is
// given to it in parts, each holding the file's envelope and some of its transactions.
static int proc_in_parts(ofx_reading *r, const char *path, const char *data, size_t size)
{
    const std::vector<ofx_transaction_text> &all = r->text.transactions;
    bool in_order = true;
    for (size_t k = 0; k < all.size(); k++)
        in_order = in_order && all[k].begin <= all[k].end &&
                   (k == 0 || all[k - 1].end <= all[k].begin) && all[k].end <= size;
    if (all.size() <= OFX_PART || !in_order)
        return proc_file(r, path);
    int result = 0;
    for (size_t first = 0; first < all.size() && result >= 0 && r->fault.empty();
         first += OFX_PART) {
        int part =
            proc_part(r, part_of(r, data, size, first, std::min(first + OFX_PART, all.size())));
        result = part < 0 ? part : std::max(result, part);
    }
    return result;
}

bool bank_ofx_read(const char *path, const char *data, size_t size, const char *name,
                   struct statements *all, FILE *err)
{
    ofx_reading r{all, name, err, {}, {}, 0, {}};
    char problem[160];
    if (!ofx_text_read(data, size, &r.text, problem, sizeof problem)) {
        fprintf(err, "veldran-log: %s: %s\n", name, problem);
        return false;
    }
    if (!file_statements(&r))
        return false;
    int result = proc_in_parts(&r, path, data, size);
    if (!r.fault.empty()) {
        fprintf(err, "veldran-log: %s: %s\n", name, r.fault.c_str());
        return false;
    }
    if (result < 0 || r.transactions == 0) {
        fprintf(err, "veldran-log: %s: %s\n", name,
                result < 0 ? "not an OFX statement that can be read"
                           : "an OFX file with no transactions");
        return result >= 0;
    }
    if (result > 0)
        fprintf(err,
                "veldran-log: %s: faults in the OFX text (an unescaped & perhaps) were passed "
                "over; its %ld transactions were read\n",
                name, r.transactions);
    return true;
}
