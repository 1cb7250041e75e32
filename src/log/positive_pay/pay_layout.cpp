// pay_layout.cpp — a Positive Pay layout read from its plain form: one setting or field a
// line, words parted by blanks, # for a comment; then what a bank could not load refused
// as a whole: a delimiter that the layout's own dates or amounts hold, a text or a flag
// wider than its field. See share/veldran/positive-pay/.
#include "pay_layout.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Builds a pay_layout from text in two stages. First layout_read cuts the text into lines and
// words, and line_of sends each line either through field_of to a record or to setting. Only after
// the last line do whole_fault and delimiter_fault look at the combination, so settings and fields
// may come in any order. The checks return nullptr or a phrase that finishes a message, and
// layout_read alone prints it. The names below stand in the order of enum pay_value, because
// field_of casts the index it finds to that type.
static const char *const value_names[PAY_VALUES] = {
    "account", "flag", "number", "date",  "void-date", "amount", "payee",
    "blank",   "text", "count",  "total", "numbers",   "records"};

// A CR counts as a blank, so a line ending in CR LF gives the same words; an empty line gives
// none.
static std::vector<std::string> words_of(const std::string &line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
        size_t end = line.find_first_of(" \t\r", at);
        // With no blank after the last word, end is npos: substr then takes the rest, and the next
        // search from npos finds nothing and ends the loop.
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end;
    }
    return words;
}

static bool of_summary(enum pay_value v)
{
    return v == PAY_COUNT || v == PAY_TOTAL || v == PAY_NUMBERS || v == PAY_RECORDS;
}

// Account, date, blank and text are in neither this group nor of_summary, so line_of lets them
// into every record.
static bool of_check(enum pay_value v)
{
    return v == PAY_FLAG || v == PAY_NUMBER || v == PAY_VOID_DATE || v == PAY_AMOUNT ||
           v == PAY_PAYEE;
}

// A field: NAME (text:LETTERS for letters as they are), then its width, zero, right.
static const char *field_of(const std::vector<std::string> &w, struct pay_field *f)
{
    *f = pay_field{};
    std::string name = w[1];
    if (name.rfind("text:", 0) == 0) {
        // Five is the length of "text:"; 31 letters and the closing NUL fill the 32 bytes of
        // f->text. The letters are one word, so they can hold no blank.
        if (name.size() == 5 || name.size() - 5 >= sizeof f->text)
            return "text: needs 1 to 31 letters";
        snprintf(f->text, sizeof f->text, "%s", name.c_str() + 5);
        name = "text";
    }
    int value = -1;
    for (int k = 0; k < PAY_VALUES; k++)
        if (name == value_names[k])
            value = k;
    if (value < 0)
        return "names no field (account, flag, number, date, void-date, amount, payee, blank, "
               "text:, count, total, numbers, records)";
    f->value = static_cast<pay_value>(value);
    // The words may come in any order and a later one wins. A width has at most three figures, so
    // atoi stays within 999; without one the width stays 0.
    for (size_t k = 2; k < w.size(); k++) {
        if (w[k] == "zero")
            f->zero = true;
        else if (w[k] == "right")
            f->right = true;
        else if (w[k] == "left")
            f->right = false;
        else if (w[k].find_first_not_of("0123456789") == std::string::npos && w[k].size() < 4)
            f->width = atoi(w[k].c_str());
        else
            return "has a word that is no width, zero, left or right";
    }
    return nullptr;
}

static const char *flag_of(const std::string &word, char *flag, size_t size)
{
    // The flags are arrays of 8, so seven characters fit. Words are parted by blanks, which is why
    // a flag of one space has to be spelled "blank".
    if (word.size() >= size)
        return "is too long for a flag";
    snprintf(flag, size, "%s", word == "blank" ? " " : word.c_str());
    return nullptr;
}

// YYYY holds YY, so years of two and of four figures both pass; the parts may stand in any order,
// with anything between them.
static bool date_form_of(const std::string &value, char *form, size_t size)
{
    if (value.size() >= size || value.find("YY") == std::string::npos ||
        value.find("MM") == std::string::npos || value.find("DD") == std::string::npos)
        return false;
    snprintf(form, size, "%s", value.c_str());
    return true;
}

// A known key with a value it does not take falls through to the last branch, so "form wide" gets
// the same message as an unknown key. A setting given twice keeps the later value.
static const char *setting(const std::vector<std::string> &w, struct pay_layout *l)
{
    const std::string &key = w[0], &value = w[1];
    if (key == "form" && (value == "fixed" || value == "delimited"))
        l->fixed = value == "fixed";
    else if (key == "delimiter" && (value.size() == 1 || value == "tab"))
        l->delimiter = value == "tab" ? '\t' : value[0];
    else if (key == "date" && date_form_of(value, l->date_form, sizeof l->date_form))
        return nullptr;
    else if (key == "file-date" && date_form_of(value, l->file_date_form, sizeof l->file_date_form))
        return nullptr;
    else if (key == "amount" && (value == "point" || value == "cents"))
        l->cents = value == "cents";
    else if (key == "issue" || key == "void")
        return flag_of(value, key == "issue" ? l->issue_flag : l->void_flag, sizeof l->issue_flag);
    else if (key == "payee" && (value == "upper" || value == "as-is"))
        l->payee_upper = value == "upper";
    else if (key == "totals" && (value == "issues" || value == "all"))
        l->totals_all = value == "all";
    else if (key == "void-date" && (value == "voided" || value == "check" || value == "today"))
        l->void_day = value == "voided"  ? PAY_DAY_VOIDED
                      : value == "check" ? PAY_DAY_CHECK
                                         : PAY_DAY_TODAY;
    else
        return "is no setting of a layout";
    return nullptr;
}

// The record a field line adds to: field, header or trailer, the latter two numbered from
// 1 (header is header1) for a file with more than one of them.
static std::vector<pay_field> *record_named(const std::string &word, struct pay_layout *l)
{
    if (word == "field")
        return &l->fields;
    for (const char *kind : {"header", "trailer"}) {
        size_t n = strlen(kind);
        if (word.compare(0, n, kind) != 0)
            continue;
        std::string rest = word.substr(n);
        int k = rest.empty()                                           ? 1
                : rest.size() == 1 && rest[0] >= '1' && rest[0] <= '9' ? rest[0] - '0'
                                                                       : 0;
        // A suffix other than one figure from 1 to 9, as in header0 or header12, makes the word no
        // record, and line_of then tries it as a setting. The k - 1 below therefore stays within
        // the nine records.
        if (k == 0)
            return nullptr;
        return kind[0] == 'h' ? &l->header[k - 1] : &l->trailer[k - 1];
    }
    return nullptr;
}

static const char *line_of(const std::vector<std::string> &w, struct pay_layout *l)
{
    if (w.size() < 2)
        return "needs a value";
    std::vector<pay_field> *record = record_named(w[0], l);
    if (record == nullptr)
        return w.size() == 2 ? setting(w, l) : "has more than one value";
    struct pay_field f;
    const char *why = field_of(w, &f);
    if (why != nullptr)
        return why;
    // A refused field is never added; accepted ones are pushed in the order of their lines, which
    // is their order in the record.
    if (record == &l->fields && of_summary(f.value))
        return "counts and totals belong to a header or a trailer";
    if (record != &l->fields && of_check(f.value))
        return "names a field of a check's record, not of a header or a trailer";
    record->push_back(f);
    return nullptr;
}

// The visitor cannot stop the walk, so a caller that wants the first match must remember it has
// one.
template <typename Visit> static void each_field(const struct pay_layout *l, Visit visit)
{
    for (const pay_field &f : l->fields)
        visit(f);
    for (int k = 0; k < PAY_SUMMARY_RECORDS; k++)
        for (const auto *record : {&l->header[k], &l->trailer[k]})
            for (const pay_field &f : *record)
                visit(f);
}

// True when a date written in the form holds the character c.
static bool form_holds(const char *form, char c)
{
    // Y, M and D are places for figures, not characters of the written date. MM/DD/YYYY holds '/',
    // but not 'M'.
    return strchr("YMD", c) == nullptr && strchr(form, c) != nullptr;
}

// What the delimiter collides with, or nullptr: the layout's own dates and amounts would
// be parted where they hold it, and a quote is what quotes a field.
static const char *delimiter_fault(const struct pay_layout *l)
{
    char c = l->delimiter;
    if (c == '"')
        return "is the quote that quotes a field";
    if (c >= '0' && c <= '9')
        return "is a figure, which numbers, dates and amounts are made of";
    if (form_holds(l->date_form, c) || form_holds(l->file_date_form, c))
        return "is in the layout's date form";
    // With "amount cents" no point is written, so '.' can part the fields if the date forms lack
    // it.
    if (c == '.' && !l->cents)
        return "is the point of the layout's amounts (amount point)";
    return nullptr;
}

static const char *whole_fault(const struct pay_layout *l)
{
    if (l->fields.empty())
        return "has no field";
    const char *why = nullptr;
    each_field(l, [&](const pay_field &f) {
        size_t width = static_cast<size_t>(f.width);
        // Keeps the first fault found, since later fields are still visited.
        if (why != nullptr)
            return;
        // Width 0 is refused only in a fixed layout; the tests below skip it, as such a field
        // grows with its value. Both flags are measured: "ISS" and "V" do not fit a width of 2.
        if (l->fixed && f.width == 0)
            why = "is fixed but a field has no width";
        else if (f.value == PAY_TEXT && f.width > 0 && strlen(f.text) > width)
            why = "has a text: longer than its width";
        else if (f.value == PAY_FLAG && f.width > 0 &&
                 (strlen(l->issue_flag) > width || strlen(l->void_flag) > width))
            why = "has a flag field narrower than its issue or void flag";
    });
    return why;
}

// The layout is reset to its defaults first, so nothing of an earlier one remains; after false it
// may be partly filled and is not for use.
bool layout_read(const char *text, const char *name, struct pay_layout *layout, FILE *err)
{
    *layout = pay_layout{};
    long number = 0;
    for (const char *at = text; *at != '\0';) {
        size_t n = strcspn(at, "\n");
        std::string line(at, n);
        // Steps over the LF if there is one; a last line without it leaves at on the NUL, which
        // ends the loop.
        at += n + (at[n] == '\n');
        number++;
        std::vector<std::string> words = words_of(line);
        // A # opens a comment only as the first character of the line's first word. Skipped lines
        // are already counted, so the messages give the true line number.
        if (words.empty() || words[0][0] == '#')
            continue;
        const char *why = line_of(words, layout);
        if (why != nullptr) {
            fprintf(err, "veldran-log: %s:%ld: \"%s\" %s\n", name, number, words[0].c_str(), why);
            return false;
        }
    }
    const char *why = whole_fault(layout);
    if (why != nullptr) {
        fprintf(err, "veldran-log: %s: the layout %s\n", name, why);
        return false;
    }
    // A fixed layout is not tested, so its date form may hold the default comma.
    why = layout->fixed ? nullptr : delimiter_fault(layout);
    if (why != nullptr) {
        std::string shown = layout->delimiter == '\t' ? "tab" : std::string(1, layout->delimiter);
        fprintf(err, "veldran-log: %s: the delimiter \"%s\" %s: choose another\n", name,
                shown.c_str(), why);
        return false;
    }
    return true;
}

bool layout_has(const struct pay_layout *layout, enum pay_value value)
{
    bool has = false;
    each_field(layout, [&](const pay_field &f) { has = has || f.value == value; });
    return has;
}

bool layout_tells_voids(const struct pay_layout *layout)
{
    if (layout_has(layout, PAY_VOID_DATE))
        return true;
    return layout_has(layout, PAY_FLAG) && strcmp(layout->issue_flag, layout->void_flag) != 0;
}
