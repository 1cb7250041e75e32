// bank_csv.cpp — a bank's CSV statement: UTF-8 or Latin-1, its fields parted by
// commas, semicolons or tabs, quoted where they must be. Its header row is found among
// the first lines by the names of a date and an amount column (or by --columns), and
// every row after it is a transaction; with --columns by place there may be no header.
#include "bank_csv.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "bank_fields.h"
#include "log_text.h"

namespace {

struct csv_file {
    const char *data;
    size_t size, at = 0;
    long line = 0;
    const char *name;
    FILE *err;
};

} // namespace

static bool next_line(csv_file *f, std::string *line)
{
    if (f->at >= f->size)
        return false;
    const char *start = f->data + f->at;
    const char *end = static_cast<const char *>(memchr(start, '\n', f->size - f->at));
    size_t n = end != nullptr ? static_cast<size_t>(end - start) : f->size - f->at;
    f->at += n + (end != nullptr);
    f->line++;
    if (n > 0 && start[n - 1] == '\r')
        n--;
    line->assign(start, n);
    return true;
}

// The fields of a line; false when a quote is not closed.
static bool split(const std::string &line, char delimiter, std::vector<std::string> *fields)
{
    fields->assign(1, std::string());
    bool quoted = false;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields->back() += '"', i++;
        else if (c == '"' && (quoted || fields->back().find_first_not_of(' ') == std::string::npos))
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            fields->emplace_back();
        else
            fields->back() += c;
    }
    return !quoted;
}

static const char delimiters[] = {',', ';', '\t'};

// The delimiter that the first lines hold most of, outside quotes.
static char delimiter_of(const csv_file &start)
{
    csv_file f = start;
    std::string line;
    long count[3] = {0, 0, 0};
    for (int n = 0; n < 20 && next_line(&f, &line); n++) {
        bool quoted = false;
        for (char c : line) {
            quoted = c == '"' ? !quoted : quoted;
            for (int k = 0; k < 3; k++)
                count[k] += !quoted && c == delimiters[k];
        }
    }
    int best = 0;
    for (int k = 1; k < 3; k++)
        if (count[k] > count[best])
            best = k;
    return delimiters[best];
}

static bool has_amount(const int found[BANK_FIELDS])
{
    return found[BANK_AMOUNT] >= 0 || found[BANK_DEBIT] >= 0 || found[BANK_CREDIT] >= 0;
}

// A header row: every field that --columns names by name is there, and a date and an
// amount are.
static bool is_header(const std::vector<std::string> &fields, const struct bank_columns *columns,
                      int found[BANK_FIELDS])
{
    header_columns(fields, columns, found);
    for (int f = 0; f < BANK_FIELDS; f++)
        if (columns->name[f][0] != '\0' && found[f] < 0)
            return false;
    return found[BANK_DATE] >= 0 && has_amount(found);
}

// Moves f past the header row and gives its delimiter and columns; false when none is.
static bool find_header(csv_file *f, const struct bank_columns *columns, char *delimiter,
                        int found[BANK_FIELDS])
{
    std::string line;
    std::vector<std::string> fields;
    while (next_line(f, &line)) {
        for (char d : delimiters)
            if (split(line, d, &fields) && fields.size() > 1 && is_header(fields, columns, found)) {
                *delimiter = d;
                return true;
            }
    }
    return false;
}

static std::string cell(const std::vector<std::string> &fields, int column)
{
    return column >= 0 && static_cast<size_t>(column) < fields.size()
               ? fields[static_cast<size_t>(column)]
               : std::string();
}

static bool blank(const std::string &text)
{
    return text.find_first_not_of(" ") == std::string::npos;
}

static bool says_check(const std::string &type)
{
    char text[40];
    text_trimmed(text, sizeof text, type.c_str(), type.size());
    for (char &c : text)
        c = c == '_' ? ' ' : c;
    for (const char *word : {"CHECK", "CHK", "CHECK PAID", "CHEQUE"})
        if (same_text(text, word))
            return true;
    return false;
}

// Tells what is wrong with the current line, and the text at fault when there is one.
static bool say(const csv_file *f, const char *what, const std::string *text = nullptr)
{
    char shown[64] = "";
    if (text != nullptr)
        text_utf8(shown, sizeof shown, text->c_str(), text->size());
    fprintf(f->err, "veldran-log: %s:%ld: %s%s%s%s\n", f->name, f->line, text ? "\"" : "", shown,
            text ? "\" " : "", what);
    return false;
}

// The amount of a row: its amount column, else its debit paid out or its credit.
static bool row_amount(const csv_file *f, const std::vector<std::string> &fields,
                       const int found[BANK_FIELDS], bool comma, money_cents *cents)
{
    static const int columns[] = {BANK_AMOUNT, BANK_DEBIT, BANK_CREDIT};
    for (int k = 0; k < 3; k++) {
        std::string text = cell(fields, found[columns[k]]);
        if (blank(text))
            continue;
        if (!bank_amount_read(text.c_str(), comma, cents))
            return say(f, "is no amount", &text);
        if (k > 0)
            *cents = (k == 1 ? -1 : 1) * (*cents < 0 ? -*cents : *cents);
        return true;
    }
    return say(f, "no amount in the row");
}

static void text_of(char *to, size_t size, const std::vector<std::string> &fields, int column)
{
    std::string text = cell(fields, column);
    text_utf8(to, size, text.c_str(), text.size());
}

static bool read_row(const csv_file *f, const std::vector<std::string> &fields,
                     const int found[BANK_FIELDS], char delimiter, struct bank_line *line)
{
    *line = bank_line{};
    line->record = f->line;
    std::string date = cell(fields, found[BANK_DATE]);
    if (!bank_date_read(date.c_str(), &line->posted))
        return say(f, "is no date", &date);
    if (!row_amount(f, fields, found, delimiter == ';', &line->cents))
        return false;
    text_of(line->check_number, sizeof line->check_number, fields, found[BANK_NUMBER]);
    text_of(line->name, sizeof line->name, fields, found[BANK_DESCRIPTION]);
    text_of(line->memo, sizeof line->memo, fields, found[BANK_MEMO]);
    line->type_check = says_check(cell(fields, found[BANK_TYPE]));
    return true;
}

static void widen_period(struct statement_file *file, const struct log_day *day)
{
    if (file->start.year == 0 || day_compare(day, &file->start) < 0)
        file->start = *day;
    if (file->end.year == 0 || day_compare(day, &file->end) > 0)
        file->end = *day;
}

// Every row after the header; by place, the rows before the first dated one are let be.
static bool read_rows(csv_file *f, const int found[BANK_FIELDS], char delimiter, bool by_place,
                      struct statements *all)
{
    std::string text;
    std::vector<std::string> fields;
    bool started = !by_place;
    while (next_line(f, &text)) {
        if (!split(text, delimiter, &fields))
            return say(f, "a quote is not closed");
        bool empty = true;
        for (const std::string &field : fields)
            empty = empty && blank(field);
        struct log_day day {};
        if (empty || (!started && !bank_date_read(cell(fields, found[BANK_DATE]).c_str(), &day)))
            continue;
        started = true;
        struct bank_line line;
        if (!read_row(f, fields, found, delimiter, &line))
            return false;
        widen_period(&all->files.back(), &line.posted);
        statement_add(all, &line);
    }
    return true;
}

bool bank_csv_read(const char *data, size_t size, const char *name,
                   const struct bank_columns *columns, struct statements *all, FILE *err)
{
    csv_file f{data, size, 0, 0, name, err};
    if (size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        f.at = 3;
    int found[BANK_FIELDS];
    char delimiter = ',';
    bool by_place = !columns_by_name(columns);
    if (by_place) {
        delimiter = delimiter_of(f);
        for (int k = 0; k < BANK_FIELDS; k++)
            found[k] = columns->position[k] - 1;
    } else if (!find_header(&f, columns, &delimiter, found)) {
        fprintf(err,
                "veldran-log: %s: no header row names a date and an amount; --columns names "
                "them\n",
                name);
        return false;
    }
    return read_rows(&f, found, delimiter, by_place, all);
}
