// pay_records.cpp — Positive Pay records laid out field by field: each value made, then
// fitted to its field. In a fixed record a field is filled and aligned to its width; in a
// delimited one it is never padded, and one that holds the delimiter, a quote or a line end
// is quoted as RFC 4180 quotes it. A payee is cut to its width at a whole character; an
// account, number, amount, date, count or total that does not fit is refused, since a bank
// would match a cut one to no check.
#include "pay_records.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>

// clang-format off
// The letters of U+00C0 to U+00FF without their accents.
static const char *const plain_letters[64] = {
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O", "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y"};
// clang-format on

static void put_ascii(const char *payee, std::string *plain)
{
    for (const unsigned char *at = reinterpret_cast<const unsigned char *>(payee); *at != 0;) {
        unsigned char c = *at++;
        if (c < 0x80) {
            bool kept = isalnum(c) || strchr(" &'-.,/#", c) != nullptr;
            *plain += kept ? static_cast<char>(toupper(c)) : ' ';
            continue;
        }
        unsigned long code = 0;
        if (c >= 0xC0 && c < 0xE0 && (*at & 0xC0) == 0x80)
            code = (c & 0x1FUL) << 6 | (*at & 0x3FUL);
        while ((*at & 0xC0) == 0x80)
            at++;
        *plain += code >= 0xC0 && code <= 0xFF ? plain_letters[code - 0xC0]
                  : code == 0x192              ? "F"
                                               : " ";
    }
}

std::string payee_ascii(const char *payee)
{
    std::string plain;
    put_ascii(payee, &plain);
    return plain;
}

// The figures of value, at least figures of them (a zero-filled part of a date).
static void put_figures(std::string *out, int64_t value, int figures)
{
    char text[24];
    int n = 0;
    bool negative = value < 0;
    uint64_t rest = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        text[n++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while ((rest > 0 || n < figures) && n < static_cast<int>(sizeof text));
    if (negative)
        *out += '-';
    while (n > 0)
        *out += text[--n];
}

static void put_date(std::string *out, const char *form, const struct log_day *day)
{
    static const struct {
        const char *token;
        int figures;
    } parts[] = {{"YYYY", 4}, {"YY", 2}, {"MM", 2}, {"DD", 2}};
    for (const char *at = form; *at != '\0';) {
        int k = 0;
        while (k < 4 && strncmp(at, parts[k].token, strlen(parts[k].token)) != 0)
            k++;
        if (k == 4) {
            *out += *at++;
            continue;
        }
        int value = k == 0 ? day->year : k == 1 ? day->year % 100 : k == 2 ? day->month : day->day;
        put_figures(out, value, parts[k].figures);
        at += parts[k].figures;
    }
}

static void put_amount(std::string *out, const struct pay_layout *l, money_cents cents)
{
    if (l->cents) {
        put_figures(out, cents, 1);
        return;
    }
    char text[32];
    money_text(cents, text, sizeof text);
    *out += text;
}

static const char *const field_names[PAY_VALUES] = {
    "account", "flag", "number", "date",  "void date", "amount",      "payee",
    "blank",   "text", "count",  "total", "numbers",   "record count"};

// Where a field is told.
struct field_place {
    const char *record; // "an issue", "a void", "a header or trailer"
    char *problem;
    size_t size;
};

// The value fitted to its field on *line; false, told in the place's problem, when it does
// not fit. blanks: blanks fill it whatever its fill (an issue's void date).
static bool put_field(const struct pay_layout *l, const pay_field &f, std::string &value,
                      bool blanks, std::string *line, bool *cut, const field_place &at)
{
    size_t width = static_cast<size_t>(f.width);
    bool zero = l->fixed && f.zero && !blanks;
    bool figures = value.find_first_not_of("0123456789.") == std::string::npos;
    if ((f.width > 0 && value.size() > width && f.value != PAY_PAYEE) || (zero && !figures)) {
        snprintf(at.problem, at.size, "%s's %s \"%s\" does not fit its %d columns%s", at.record,
                 field_names[f.value], value.c_str(), f.width, zero ? " of figures" : "");
        return false;
    }
    if (f.width > 0 && value.size() > width) {
        size_t n = width;
        while (n > 0 && (static_cast<unsigned char>(value[n]) & 0xC0) == 0x80)
            n--; // never inside a character
        value.resize(n);
        *cut = true;
    }
    if (l->fixed) {
        char fill = zero ? '0' : ' ';
        size_t pad = width - value.size();
        if (f.right)
            line->append(pad, fill).append(value);
        else
            line->append(value).append(pad, fill);
        return true;
    }
    const char special[] = {l->delimiter, '"', '\r', '\n', '\0'};
    if (value.find_first_of(special) == std::string::npos) {
        *line += value;
        return true;
    }
    *line += '"';
    for (char c : value)
        *line += c == '"' ? "\"\"" : std::string(1, c);
    *line += '"';
    return true;
}

// A check record's value of a field, before it is fitted.
static void check_value(const struct pay_layout *l, const pay_field &f, const pay_record *r,
                        const char *account, std::string *v)
{
    switch (f.value) {
    case PAY_ACCOUNT: *v += account; break;
    case PAY_FLAG: *v += r->is_void ? l->void_flag : l->issue_flag; break;
    case PAY_NUMBER: *v += r->number; break;
    case PAY_DATE: put_date(v, l->date_form, &r->day); break;
    case PAY_VOID_DATE:
        if (r->is_void)
            put_date(v, l->date_form, &r->void_day);
        break;
    case PAY_AMOUNT: put_amount(v, l, r->cents); break;
    case PAY_PAYEE:
        if (!l->payee_upper) {
            *v += r->payee;
            break;
        }
        put_ascii(r->payee, v);
        for (char &c : *v)
            c = c == l->delimiter && !l->fixed ? ' ' : c;
        break;
    case PAY_TEXT: *v += f.text; break;
    default: break; // blank; the header's and trailer's values have no place here
    }
}

bool pay_record_line(const struct pay_layout *l, const struct pay_record *r, const char *account,
                     std::string *line, bool *cut, char *problem, size_t size)
{
    const field_place at{r->is_void ? "a void" : "an issue", problem, size};
    std::string value;
    *cut = false;
    for (size_t k = 0; k < l->fields.size(); k++) {
        const pay_field &f = l->fields[k];
        if (k > 0 && !l->fixed)
            *line += l->delimiter;
        value.clear();
        check_value(l, f, r, account, &value);
        if (!put_field(l, f, value, f.value == PAY_VOID_DATE && !r->is_void, line, cut, at))
            return false;
    }
    *line += "\r\n";
    return true;
}

static void summary_value(const struct pay_layout *l, const pay_field &f, const pay_totals *t,
                          const char *account, const struct log_day *today, std::string *v)
{
    switch (f.value) {
    case PAY_ACCOUNT: *v += account; break;
    case PAY_DATE:
        put_date(v, l->file_date_form[0] != '\0' ? l->file_date_form : l->date_form, today);
        break;
    case PAY_TEXT: *v += f.text; break;
    case PAY_COUNT: put_figures(v, t->count, 1); break;
    case PAY_TOTAL: put_amount(v, l, t->cents); break;
    case PAY_NUMBERS: put_figures(v, t->numbers, 1); break;
    case PAY_RECORDS: put_figures(v, t->records, 1); break;
    default: break; // blank; a check's values have no place here
    }
}

bool pay_summary_line(const struct pay_layout *l, const std::vector<pay_field> &fields,
                      const struct pay_totals *t, const char *account, const struct log_day *today,
                      std::string *line, char *problem, size_t size)
{
    const field_place at{"a header or trailer", problem, size};
    std::string value;
    bool cut = false;
    for (size_t k = 0; k < fields.size(); k++) {
        if (k > 0 && !l->fixed)
            *line += l->delimiter;
        value.clear();
        summary_value(l, fields[k], t, account, today, &value);
        if (!put_field(l, fields[k], value, false, line, &cut, at))
            return false;
    }
    *line += "\r\n";
    return true;
}
