// pay_records.cpp — Positive Pay records laid out field by field: each value made,
// then filled and aligned to its width. A payee and a text are cut to their width; an
// account, number, amount, date, count or total that does not fit is refused, since a
// bank would match a cut one to no check.
#include "pay_records.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "log_line.h"

namespace {

struct pay_totals {
    long count = 0;
    money_cents cents = 0;
};

} // namespace

// clang-format off
// The letters of U+00C0 to U+00FF without their accents.
static const char *const plain_letters[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y"};
// clang-format on

std::string payee_ascii(const std::string &payee)
{
    std::string plain;
    for (size_t i = 0; i < payee.size(); i++) {
        unsigned char c = static_cast<unsigned char>(payee[i]);
        if (c < 0x80) {
            bool kept = isalnum(c) || strchr(" &'-.,/#", c) != nullptr;
            plain += kept ? static_cast<char>(toupper(c)) : ' ';
            continue;
        }
        unsigned long code = 0;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < payee.size())
            code = (c & 0x1FUL) << 6 | (static_cast<unsigned char>(payee[i + 1]) & 0x3FUL);
        while (i + 1 < payee.size() && (static_cast<unsigned char>(payee[i + 1]) & 0xC0) == 0x80)
            i++;
        plain += code >= 0xC0 && code <= 0xFF ? plain_letters[code - 0xC0]
                 : code == 0x192              ? "F"
                                              : " ";
    }
    return plain;
}

static std::string date_text(const char *form, const struct log_day *day)
{
    std::string text = form;
    char part[8];
    auto put = [&](const char *token, int value) {
        size_t at = text.find(token);
        if (at != std::string::npos) {
            snprintf(part, sizeof part, "%0*d", static_cast<int>(strlen(token)), value);
            text.replace(at, strlen(token), part);
        }
    };
    put("YYYY", day->year);
    put("YY", day->year % 100);
    put("MM", day->month);
    put("DD", day->day);
    return text;
}

static std::string amount_text(const struct pay_layout *l, money_cents cents)
{
    char text[32];
    if (l->cents)
        snprintf(text, sizeof text, "%" PRId64, cents);
    else
        money_text(cents, text, sizeof text);
    return text;
}

// The value of a field before its width; *cut when it may be cut to fit.
static std::string value_of(const struct pay_layout *l, const pay_field &f, const pay_record *r,
                            const pay_totals *t, const char *account, const struct log_day *today,
                            bool *cut)
{
    *cut = f.value == PAY_PAYEE || f.value == PAY_TEXT || f.value == PAY_BLANK;
    switch (f.value) {
    case PAY_ACCOUNT: return account;
    case PAY_FLAG: return r == nullptr ? "" : r->is_void ? l->void_flag : l->issue_flag;
    case PAY_NUMBER: return r == nullptr ? "" : r->number;
    case PAY_DATE: return date_text(l->date_form, r != nullptr ? &r->day : today);
    case PAY_AMOUNT: return r == nullptr ? "" : amount_text(l, r->cents);
    case PAY_PAYEE: return r == nullptr ? "" : l->payee_upper ? payee_ascii(r->payee) : r->payee;
    case PAY_BLANK: return "";
    case PAY_TEXT: return f.text;
    case PAY_COUNT: return std::to_string(t->count);
    case PAY_TOTAL: return amount_text(l, t->cents);
    case PAY_VALUES: break;
    }
    return "";
}

// The field filled and aligned to its width; false when it does not fit.
static bool fitted(const pay_field &f, std::string value, bool cut, std::string *out)
{
    size_t width = static_cast<size_t>(f.width);
    if (f.width > 0 && value.size() > width) {
        if (!cut)
            return false;
        value.resize(width);
    }
    if (f.zero && !value.empty() && value.find_first_not_of("0123456789.") != std::string::npos)
        return false; // zeros before text would make another number of it
    std::string fill(f.width > 0 ? width - value.size() : 0, f.zero ? '0' : ' ');
    *out += f.right ? fill + value : value + fill;
    return true;
}

static bool record_line(const struct pay_layout *l, const std::vector<pay_field> &fields,
                        const pay_record *r, const pay_totals *t, const char *account,
                        const struct log_day *today, std::string *out, char *problem, size_t size)
{
    std::string line;
    for (size_t k = 0; k < fields.size(); k++) {
        bool cut = false;
        std::string value = value_of(l, fields[k], r, t, account, today, &cut);
        if (!l->fixed && l->payee_upper)
            for (char &c : value)
                c = c == l->delimiter ? ' ' : c;
        if (k > 0 && !l->fixed)
            line += l->delimiter;
        if (!fitted(fields[k], value, cut, &line)) {
            snprintf(problem, size, "%s \"%s\" does not fit its %d columns%s",
                     r != nullptr ? (r->is_void ? "a void's" : "an issue's") : "the total's",
                     value.c_str(), fields[k].width, fields[k].zero ? " of figures" : "");
            return false;
        }
    }
    *out += line + "\r\n";
    return true;
}

bool positive_pay_lines(const struct pay_layout *layout, const char *account,
                        const std::vector<pay_record> &records, const struct log_day *today,
                        std::string *out, char *problem, size_t size)
{
    pay_totals totals;
    for (const pay_record &r : records)
        if (!r.is_void || layout->totals_all)
            totals.count++, totals.cents += r.cents;
    out->clear();
    if (!layout->header.empty() &&
        !record_line(layout, layout->header, nullptr, &totals, account, today, out, problem, size))
        return false;
    for (const pay_record &r : records)
        if (!record_line(layout, layout->fields, &r, &totals, account, today, out, problem, size))
            return false;
    return layout->trailer.empty() || record_line(layout, layout->trailer, nullptr, &totals,
                                                  account, today, out, problem, size);
}
