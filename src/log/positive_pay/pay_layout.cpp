// pay_layout.cpp — a Positive Pay layout read from its plain form: one setting or field a
// line, words parted by blanks, # for a comment. See share/veldran/positive-pay/.
#include "pay_layout.h"

#include <cstdlib>
#include <cstring>
#include <string>

static const char *const value_names[PAY_VALUES] = {"account", "flag",  "number", "date",  "amount",
                                                    "payee",   "blank", "text",   "count", "total"};

static std::vector<std::string> words_of(const std::string &line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string::npos) {
        size_t end = line.find_first_of(" \t\r", at);
        words.push_back(line.substr(at, end == std::string::npos ? end : end - at));
        at = end;
    }
    return words;
}

// A field: NAME (text:LETTERS for letters as they are), then its width, zero, right.
static const char *field_of(const std::vector<std::string> &w, struct pay_field *f)
{
    *f = pay_field{};
    std::string name = w[1];
    if (name.rfind("text:", 0) == 0) {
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
        return "names no field (account, flag, number, date, amount, payee, blank, text:, "
               "count, total)";
    f->value = static_cast<pay_value>(value);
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
    if (word.size() >= size)
        return "is too long for a flag";
    snprintf(flag, size, "%s", word == "blank" ? " " : word.c_str());
    return nullptr;
}

static const char *setting(const std::vector<std::string> &w, struct pay_layout *l)
{
    const std::string &key = w[0], &value = w[1];
    if (key == "form" && (value == "fixed" || value == "delimited"))
        l->fixed = value == "fixed";
    else if (key == "delimiter" && (value.size() == 1 || value == "tab"))
        l->delimiter = value == "tab" ? '\t' : value[0];
    else if (key == "date" && value.size() < sizeof l->date_form &&
             (value.find("YY") != std::string::npos && value.find("MM") != std::string::npos &&
              value.find("DD") != std::string::npos))
        snprintf(l->date_form, sizeof l->date_form, "%s", value.c_str());
    else if (key == "amount" && (value == "point" || value == "cents"))
        l->cents = value == "cents";
    else if (key == "issue" || key == "void")
        return flag_of(value, key == "issue" ? l->issue_flag : l->void_flag, sizeof l->issue_flag);
    else if (key == "payee" && (value == "upper" || value == "as-is"))
        l->payee_upper = value == "upper";
    else if (key == "totals" && (value == "issues" || value == "all"))
        l->totals_all = value == "all";
    else
        return "is no setting of a layout";
    return nullptr;
}

static const char *line_of(const std::vector<std::string> &w, struct pay_layout *l)
{
    if (w.size() < 2)
        return "needs a value";
    if (w[0] != "field" && w[0] != "header" && w[0] != "trailer")
        return w.size() == 2 ? setting(w, l) : "has more than one value";
    struct pay_field f;
    const char *why = field_of(w, &f);
    if (why != nullptr)
        return why;
    bool totals = f.value == PAY_COUNT || f.value == PAY_TOTAL;
    if (w[0] == "field" && totals)
        return "counts and totals belong to a header or a trailer";
    (w[0] == "field" ? l->fields : w[0] == "header" ? l->header : l->trailer).push_back(f);
    return nullptr;
}

// What a fixed layout needs of every field: a width.
static bool widths_given(const struct pay_layout *l)
{
    for (const auto *record : {&l->fields, &l->header, &l->trailer})
        for (const pay_field &f : *record)
            if (f.width == 0)
                return false;
    return true;
}

bool layout_read(const char *text, const char *name, struct pay_layout *layout, FILE *err)
{
    *layout = pay_layout{};
    long number = 0;
    for (const char *at = text; *at != '\0';) {
        size_t n = strcspn(at, "\n");
        std::string line(at, n);
        at += n + (at[n] == '\n');
        number++;
        std::vector<std::string> words = words_of(line);
        if (words.empty() || words[0][0] == '#')
            continue;
        const char *why = line_of(words, layout);
        if (why != nullptr) {
            fprintf(err, "veldran-log: %s:%ld: \"%s\" %s\n", name, number, words[0].c_str(), why);
            return false;
        }
    }
    const char *why = layout->fields.empty()                   ? "has no field"
                      : layout->fixed && !widths_given(layout) ? "is fixed but a field has no width"
                                                               : nullptr;
    if (why != nullptr)
        fprintf(err, "veldran-log: %s: the layout %s\n", name, why);
    return why == nullptr;
}
