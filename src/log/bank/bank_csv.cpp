// bank_csv.cpp — a bank's CSV statement: UTF-8 or Latin-1, its fields parted by
// commas, semicolons or tabs, quoted where they must be (a quoted field may hold a line
// end). Its header row is found among the first lines by the names of a date and an
// amount column (or by --columns), and every row after it is a transaction, but for the
// rows that carry no amount (balances, a total, blank lines), which are left out and
// counted; with --columns by place there may be no header. Dates parted by slashes or dots
// are read in the order that the file's rows show, or that --date-format gives.
#include "bank_csv.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <string>
#include <strings.h>
#include <vector>

#include "bank_fields.h"
#include "log_text.h"

namespace {

struct csv_file {
    const char *data;
    size_t size, at = 0;
    long line = 0; // of the line or the record read last (its first line)
    const char *name;
    FILE *err;
    long lines = 0; // read so far
};

enum record_read { RECORD_END, RECORD_READ, RECORD_OPEN_QUOTE, RECORD_FIELD_TOO_LONG };

// A field longer than this is no bank's.
constexpr size_t longest_field = size_t{64} << 10;

} // namespace

static bool next_line(csv_file *f, std::string *line)
{
    if (f->at >= f->size)
        return false;
    const char *start = f->data + f->at;
    const char *end = static_cast<const char *>(memchr(start, '\n', f->size - f->at));
    size_t n = end != nullptr ? static_cast<size_t>(end - start) : f->size - f->at;
    f->at += n + (end != nullptr);
    f->line = ++f->lines;
    if (n > 0 && start[n - 1] == '\r')
        n--;
    line->assign(start, n);
    return true;
}

// The fields of a line; false when a quote is not closed.
static bool split(const std::string &line, char delimiter, std::vector<std::string> *fields)
{
    fields->assign(1, std::string());
    bool quoted = false, blank_so_far = true;
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"')
            fields->back() += '"', i++;
        else if (c == '"' && (quoted || blank_so_far))
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            fields->emplace_back();
        else
            fields->back() += c;
        blank_so_far = (c == delimiter && !quoted) || (blank_so_far && c == ' ');
    }
    return !quoted;
}

// The next record's fields, as split parts a line, but a quoted field goes on over line
// ends.
static enum record_read next_record(csv_file *f, char delimiter, std::vector<std::string> *fields)
{
    if (f->at >= f->size)
        return RECORD_END;
    fields->assign(1, std::string());
    f->line = ++f->lines;
    bool quoted = false, blank_so_far = true;
    while (f->at < f->size) {
        char c = f->data[f->at++];
        std::string &field = fields->back();
        if (c == '\n' && !quoted)
            break;
        f->lines += c == '\n';
        if (quoted && c == '"' && f->at < f->size && f->data[f->at] == '"')
            field += '"', f->at++;
        else if (c == '"' && (quoted || blank_so_far))
            quoted = !quoted;
        else if (c == delimiter && !quoted)
            fields->emplace_back();
        else
            field += c;
        blank_so_far = (c == delimiter && !quoted) || (blank_so_far && c == ' ');
        if (fields->back().size() > longest_field)
            return RECORD_FIELD_TOO_LONG;
    }
    std::string &last = fields->back();
    if (!last.empty() && last.back() == '\r')
        last.pop_back();
    return quoted ? RECORD_OPEN_QUOTE : RECORD_READ;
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

static bool says_one_of(const std::string &cell, std::initializer_list<const char *> words);

static bool says_check(const std::string &type)
{
    return says_one_of(type, {"CHECK", "CHK", "CHECK PAID", "CHEQUE", "CHQ"});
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

static bool says_one_of(const std::string &cell, std::initializer_list<const char *> words)
{
    char text[40];
    text_trimmed(text, sizeof text, cell.c_str(), cell.size());
    for (char &c : text)
        c = c == '_' ? ' ' : c;
    for (const char *word : words)
        if (same_text(text, word))
            return true;
    return false;
}

namespace {

// How the rows of a file are read: each field's column, the delimiter, the dates' order.
struct csv_form {
    int found[BANK_FIELDS];
    char delimiter;
    enum date_order order;
};

enum amount_read { AMOUNT_READ, AMOUNT_NONE, AMOUNT_WRONG };

} // namespace

// An amount without a sign takes it from a Credit/Debit column, or from a type that says
// money went out.
static money_cents signed_by(const std::vector<std::string> &fields, const csv_form *form,
                             const std::string &text, money_cents cents)
{
    if (text.find_first_of("-(") != std::string::npos)
        return cents;
    std::string indicator = cell(fields, form->found[BANK_INDICATOR]);
    if (says_one_of(indicator, {"DEBIT", "DR", "D"}))
        return -cents;
    if (says_one_of(indicator, {"CREDIT", "CR", "C"}))
        return cents;
    std::string type = cell(fields, form->found[BANK_TYPE]);
    bool debit =
        says_check(type) || says_one_of(type, {"DEBIT", "DR", "WITHDRAWAL", "DBT", "PAYMENT"});
    return debit ? -cents : cents;
}

// The amount of a row: its amount column, else its debit paid out or its credit.
static enum amount_read row_amount(const csv_file *f, const std::vector<std::string> &fields,
                                   const csv_form *form, money_cents *cents)
{
    static const int columns[] = {BANK_AMOUNT, BANK_DEBIT, BANK_CREDIT};
    for (int k = 0; k < 3; k++) {
        std::string text = cell(fields, form->found[columns[k]]);
        if (blank(text))
            continue;
        if (!bank_amount_read(text.c_str(), form->delimiter == ';', cents))
            return say(f, "is no amount", &text), AMOUNT_WRONG;
        if (k > 0)
            *cents = (k == 1 ? -1 : 1) * (*cents < 0 ? -*cents : *cents);
        else
            *cents = signed_by(fields, form, text, *cents);
        return AMOUNT_READ;
    }
    return AMOUNT_NONE;
}

static void text_of(char *to, size_t size, const std::vector<std::string> &fields, int column)
{
    std::string text = cell(fields, column);
    text_utf8(to, size, text.c_str(), text.size());
}

// A row to leave out: a blank line, a balance (no amount), or a total (a first field that
// says so, and no date).
static bool no_transaction(const std::vector<std::string> &fields, const csv_form *form)
{
    bool any_amount = false;
    for (int k : {BANK_AMOUNT, BANK_DEBIT, BANK_CREDIT})
        any_amount = any_amount || !blank(cell(fields, form->found[k]));
    if (!any_amount)
        return true;
    for (const std::string &field : fields) {
        if (blank(field))
            continue;
        char text[16];
        text_trimmed(text, sizeof text, field.c_str(), field.size());
        struct log_day day {};
        return strncasecmp(text, "total", 5) == 0 &&
               !bank_date_read(cell(fields, form->found[BANK_DATE]).c_str(), &day, form->order);
    }
    return true;
}

static bool read_row(const csv_file *f, const std::vector<std::string> &fields,
                     const csv_form *form, struct bank_line *line)
{
    *line = bank_line{};
    line->record = f->line;
    std::string date = cell(fields, form->found[BANK_DATE]);
    if (!bank_date_read(date.c_str(), &line->posted, form->order))
        return say(f, "is no date", &date);
    if (row_amount(f, fields, form, &line->cents) != AMOUNT_READ)
        return false;
    text_of(line->check_number, sizeof line->check_number, fields, form->found[BANK_NUMBER]);
    text_of(line->name, sizeof line->name, fields, form->found[BANK_DESCRIPTION]);
    text_of(line->memo, sizeof line->memo, fields, form->found[BANK_MEMO]);
    line->type_check = says_check(cell(fields, form->found[BANK_TYPE]));
    line->pending =
        says_one_of(cell(fields, form->found[BANK_STATUS]), {"PENDING", "P", "YES", "Y", "TRUE"});
    return true;
}

static void widen_period(struct statement_file *file, const struct log_day *day)
{
    if (file->start.year == 0 || day_compare(day, &file->start) < 0)
        file->start = *day;
    if (file->end.year == 0 || day_compare(day, &file->end) > 0)
        file->end = *day;
}

static bool record_fault(const csv_file *f, enum record_read read)
{
    return say(f,
               read == RECORD_OPEN_QUOTE ? "a quote is not closed" : "a field longer than 64 KiB");
}

// The order of the rows' dates, when no --date-format gives it: the one that the rows
// show, and the file refused when they show both; when they show neither, as written, and
// the statement says so.
static bool rows_order(csv_file start, csv_form *form, struct statement_file *file)
{
    std::vector<std::string> fields;
    long shown_at[DATES_YMD + 1] = {0, 0, 0, 0};
    char separator = 0;
    bool either = false;
    enum record_read read;
    while ((read = next_record(&start, form->delimiter, &fields)) == RECORD_READ) {
        enum date_order shown = DATES_AS_WRITTEN;
        char sep = 0;
        int what = date_order_shown(cell(fields, form->found[BANK_DATE]).c_str(), &shown, &sep);
        if (what == 1 && shown_at[shown] == 0)
            shown_at[shown] = start.line;
        if (what == 0)
            either = true, separator = separator ? separator : sep;
    }
    if (shown_at[DATES_DMY] > 0 && shown_at[DATES_MDY] > 0) {
        fprintf(start.err,
                "veldran-log: %s: dates day first (line %ld) and month first (line %ld); "
                "--date-format MDY or DMY tells which\n",
                start.name, shown_at[DATES_DMY], shown_at[DATES_MDY]);
        return false;
    }
    form->order = shown_at[DATES_DMY] > 0   ? DATES_DMY
                  : shown_at[DATES_MDY] > 0 ? DATES_MDY
                                            : DATES_AS_WRITTEN;
    if (form->order == DATES_AS_WRITTEN && either)
        snprintf(file->note, sizeof file->note, "%s",
                 separator == '/'
                     ? "dates read as MM/DD; give --date-format DMY if they are day first"
                     : "dates read as DD.MM; give --date-format MDY if they are month first");
    return true;
}

// Every row after the header; by place, the rows before the first dated one are let be.
static bool read_rows(csv_file *f, csv_form *form, bool by_place, struct statements *all)
{
    if (form->order == DATES_AS_WRITTEN && !rows_order(*f, form, &all->files.back()))
        return false;
    std::vector<std::string> fields;
    bool started = !by_place;
    enum record_read read;
    while ((read = next_record(f, form->delimiter, &fields)) == RECORD_READ) {
        struct log_day day {};
        if (!started &&
            !bank_date_read(cell(fields, form->found[BANK_DATE]).c_str(), &day, form->order))
            continue;
        started = true;
        if (no_transaction(fields, form)) {
            all->files.back().others++;
            continue;
        }
        struct bank_line line;
        if (!read_row(f, fields, form, &line))
            return false;
        widen_period(&all->files.back(), &line.posted);
        statement_add(all, &line);
    }
    return read == RECORD_END || record_fault(f, read);
}

// A column that --columns gives to two fields, one by its name and one by its place.
static bool one_field_each(const csv_file *f, const struct bank_columns *columns,
                           const int found[BANK_FIELDS])
{
    for (int a = 0; a < BANK_FIELDS; a++)
        for (int b = a + 1; b < BANK_FIELDS; b++) {
            bool given = (columns->name[a][0] || columns->position[a]) &&
                         (columns->name[b][0] || columns->position[b]);
            if (given && found[a] >= 0 && found[a] == found[b]) {
                fprintf(f->err, "veldran-log: %s: --columns gives column %d to two fields\n",
                        f->name, found[a] + 1);
                return false;
            }
        }
    return true;
}

bool bank_csv_read(const char *data, size_t size, const char *name,
                   const struct bank_columns *columns, enum date_order order,
                   struct statements *all, FILE *err)
{
    csv_file f{data, size, 0, 0, name, err};
    if (size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        f.at = 3;
    csv_form form{{}, ',', order};
    bool by_place = !columns_by_name(columns);
    if (by_place) {
        form.delimiter = delimiter_of(f);
        for (int k = 0; k < BANK_FIELDS; k++)
            form.found[k] = columns->position[k] - 1;
    } else if (!find_header(&f, columns, &form.delimiter, form.found)) {
        fprintf(err,
                "veldran-log: %s: no header row names a date and an amount; --columns names "
                "them\n",
                name);
        return false;
    }
    return one_field_each(&f, columns, form.found) && read_rows(&f, &form, by_place, all);
}
