// bank_fields.cpp — a bank CSV's amounts and dates read without floating point, and
// its columns found by the names banks give them or by those that --columns gives.
#include "bank_fields.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "log_text.h"

// Three numbers parted by sep, with the figures that each may have.
static bool three(const char *text, char sep, int *a, int wa, int *b, int *c, int wc_min,
                  int wc_max)
{
    const char *at = text;
    int *parts[3] = {a, b, c};
    // The second number has one or two figures; the callers set the limits of the other two.
    int low[3] = {1, 1, wc_min}, high[3] = {wa, 2, wc_max};
    for (int k = 0; k < 3; k++) {
        int n = static_cast<int>(strspn(at, "0123456789"));
        if (n < low[k] || n > high[k])
            return false;
        *parts[k] = 0;
        for (int i = 0; i < n; i++)
            *parts[k] = *parts[k] * 10 + (at[i] - '0');
        at += n;
        // At the end of the text this reads the closing zero, which is no separator, so the scan
        // never runs past it.
        if (k < 2 && *at++ != sep)
            return false;
    }
    return *at == '\0';
}

// The three fields of a date parted by a slash or a dot, and the separator.
static bool parted(const char *date, int f[3], int width[3], char *separator)
{
    // Both separators in a date must be the same: "3/4.2024" fails with the slash and then with
    // the dot.
    for (char sep : {'/', '.'}) {
        const char *at = date;
        int k = 0;
        for (; k < 3; k++) {
            width[k] = static_cast<int>(strspn(at, "0123456789"));
            // Four figures at most also keep atoi within an int.
            if (width[k] == 0 || width[k] > 4)
                break;
            f[k] = atoi(at);
            at += width[k];
            if (k < 2 && *at++ != sep)
                break;
        }
        if (k == 3 && *at == '\0') {
            *separator = sep;
            return true;
        }
    }
    return false;
}

// Cuts a time off the date, at the first space or T: "2024-03-05T10:30" becomes "2024-03-05".
static void date_of(const char *text, char *date, size_t size)
{
    text_trimmed(date, size, text, strlen(text));
    date[strcspn(date, " T")] = '\0';
}

// Returns 1 with the order in *shown when this date alone settles it, 0 when it does not, and -1
// when it is not three numbers parted by slashes or dots. 25/03/2024 shows day first and
// 03/25/2024 month first, while 03/04/2024 gives 0. The separator is set for 0 as well, because
// rows_order words its note by it.
int date_order_shown(const char *text, enum date_order *shown, char *separator)
{
    char date[32];
    date_of(text, date, sizeof date);
    int f[3], width[3];
    if (!parted(date, f, width, separator))
        return -1;
    if (width[0] == 4)
        return *shown = DATES_YMD, 1;
    if (f[0] > 12 && f[1] <= 12)
        return *shown = DATES_DMY, 1;
    if (f[1] > 12 && f[0] <= 12)
        return *shown = DATES_MDY, 1;
    return 0;
}

bool date_order_read(const char *text, enum date_order *order)
{
    static const char *const names[] = {"MDY", "DMY", "YMD"};
    // The names must stand in the enum's order from DATES_MDY on, since the index is added to it.
    for (int k = 0; k < 3; k++)
        if (same_text(text, names[k])) {
            *order = static_cast<enum date_order>(DATES_MDY + k);
            return true;
        }
    return false;
}

// Tries the shapes in turn: dashes with the year first, slashes or dots with the year first,
// slashes or dots with the year last, then eight bare figures. The order matters only to the
// third, which DATES_YMD rules out, so 03/04/2024 is then refused. *day is left alone on failure.
bool bank_date_read(const char *text, struct log_day *day, enum date_order order)
{
    char date[32];
    date_of(text, date, sizeof date);
    int y = 0, m = 0, d = 0, f[3], width[3];
    char sep = 0;
    bool read = false;
    if (three(date, '-', &y, 4, &m, &d, 1, 2)) {
        // three lets the year have fewer than four figures, so this is what refuses "24-03-05".
        read = y >= 1000;                                       // ISO
    } else if (parted(date, f, width, &sep) && width[0] == 4) { // YYYY/MM/DD
        y = f[0], m = f[1], d = f[2];
        read = width[1] <= 2 && width[2] <= 2;
    } else if (parted(date, f, width, &sep) && order != DATES_YMD) {
        // With no order known the separator decides: 03.04.2024 is 3 April, and 03/04/2024 is 4
        // March.
        bool day_first = order == DATES_DMY || (order == DATES_AS_WRITTEN && sep == '.');
        d = f[day_first ? 0 : 1], m = f[day_first ? 1 : 0], y = f[2];
        read = width[0] <= 2 && width[1] <= 2 && (width[2] == 4 || width[2] == 2);
        // Two figures from 69 up fall in the 1900s and the rest in the 2000s: 69 is 1969, 68 is
        // 2068.
        if (width[2] == 2)
            y += y >= 69 ? 1900 : 2000;
    } else if (strlen(date) == 8 && strspn(date, "0123456789") == 8) {
        read = sscanf(date, "%4d%2d%2d", &y, &m, &d) == 3;
    }
    // The shapes check only figures and widths, so a month of 13 gets this far.
    if (!read || !day_is_real(y, m, d))
        return false;
    *day = log_day{y, m, d};
    return true;
}

// clang-format off
// The names banks give each field's column, in the order they are preferred.
static const char *const known_names[BANK_FIELDS][12] = {
    {"posting date", "posted date", "post date", "date posted", "posted", "date",
     "transaction date", "trans. date", "trans date", "effective date"},
    {"amount", "transaction amount", "amount (usd)"},
    {"debit", "debits", "debit amount", "withdrawal", "withdrawals", "withdrawal amount"},
    {"credit", "credits", "credit amount", "deposit", "deposits", "deposit amount"},
    {"check or slip #", "check/serial #", "check number", "check #", "check no.", "check no",
     "cheque number", "chkref", "chk ref", "check"},
    {"description", "details", "payee", "name", "transaction description"},
    {"type", "transaction type", "details"},
    {"memo", "notes"},
    {"status", "pending", "transaction status"},
    {"credit/debit", "debit/credit", "cr/dr", "dr/cr", "credit debit indicator",
     "credit/debit indicator", "debit/credit indicator"},
};
// clang-format on

static const char *const field_names[BANK_FIELDS] = {"date",   "amount",      "debit", "credit",
                                                     "number", "description", "type",  "memo",
                                                     "status", "indicator"};

// Gives the first column of that name which no earlier field has taken, or -1. With two columns of
// one name, a later field can still get the second.
static int column_named(const std::vector<std::string> &header, const char *name,
                        const std::vector<char> &taken)
{
    for (size_t i = 0; i < header.size(); i++) {
        char cell[128];
        text_trimmed(cell, sizeof cell, header[i].c_str(), header[i].size());
        if (!taken[i] && same_text(cell, name))
            return static_cast<int>(i);
    }
    return -1;
}

// Fills found field by field, each with a column counted from 0 or -1. A place from --columns goes
// before a name, and a name before the common ones. A found column is taken, so the order of the
// fields matters: "details" goes to the description when no "description" column exists, and
// otherwise to the type if there is no better name for that.
void header_columns(const std::vector<std::string> &header, const struct bank_columns *columns,
                    int found[BANK_FIELDS])
{
    std::vector<char> taken(header.size(), 0);
    for (int f = 0; f < BANK_FIELDS; f++) {
        found[f] = -1;
        if (columns->position[f] > 0)
            found[f] = columns->position[f] - 1;
        else if (columns->name[f][0] != '\0')
            found[f] = column_named(header, columns->name[f], taken);
        else
            for (const char *name : known_names[f])
                if (name != nullptr && found[f] < 0)
                    found[f] = column_named(header, name, taken);
        // A place given by --columns may lie beyond this row's last column; it stays in found, but
        // taken has no entry for it.
        if (found[f] >= 0 && static_cast<size_t>(found[f]) < header.size())
            taken[static_cast<size_t>(found[f])] = 1;
    }
}

// True when a header row must be looked for. One name is enough, even beside places; places alone
// mean that the rows are read without a header.
bool columns_by_name(const struct bank_columns *columns)
{
    for (int f = 0; f < BANK_FIELDS; f++)
        if (columns->name[f][0] != '\0')
            return true;
    for (int f = 0; f < BANK_FIELDS; f++)
        if (columns->position[f] > 0)
            return false;
    return true; // nothing given: the header is found by its common names
}

// Reads one FIELD=COLUMN item of n characters, which no zero ends. Null means that it was stored;
// otherwise the result is a phrase that columns_read returns beside the item's text.
static const char *one_column(const char *item, size_t n, struct bank_columns *columns)
{
    const char *equals = static_cast<const char *>(memchr(item, '=', n));
    if (equals == nullptr)
        return "is not FIELD=COLUMN";
    size_t key = static_cast<size_t>(equals - item);
    char value[64];
    text_trimmed(value, sizeof value, equals + 1, n - key - 1);
    for (int f = 0; f < BANK_FIELDS; f++) {
        // The lengths are compared first, or "da" would pass for "date".
        if (strlen(field_names[f]) != key || strncmp(item, field_names[f], key) != 0)
            continue;
        // This must come before the test for figures, which an empty value would pass.
        if (value[0] == '\0')
            return "names no column";
        // A value of figures alone is a place counted from 1, so a column whose header is just a
        // number can be given only by its place.
        if (strspn(value, "0123456789") == strlen(value)) {
            columns->position[f] = atoi(value);
            return columns->position[f] > 0 && columns->position[f] < 1000 ? nullptr
                                                                           : "is no column";
        }
        snprintf(columns->name[f], sizeof columns->name[f], "%s", value);
        return nullptr;
    }
    return "names no field (date, amount, debit, credit, number, description, type, memo, "
           "status, indicator)";
}

static bool column_given(const struct bank_columns *columns, int f)
{
    return columns->name[f][0] != '\0' || columns->position[f] > 0;
}

// One column given to two fields, or an amount beside a debit or a credit: what is wrong.
static const char *column_twice(const struct bank_columns *columns, char *problem, size_t size)
{
    for (int f = 0; f < BANK_FIELDS; f++)
        for (int g = f + 1; g < BANK_FIELDS; g++) {
            // Places are compared with places and names with names. A name and a place that meet
            // in one column show only once the header is read, where one_field_each in
            // bank_csv.cpp catches them.
            bool same =
                columns->position[f] > 0
                    ? columns->position[f] == columns->position[g]
                    : columns->name[f][0] != '\0' && same_text(columns->name[f], columns->name[g]);
            if (same) {
                snprintf(problem, size, "%s and %s", field_names[f], field_names[g]);
                return "give one column to two fields";
            }
        }
    if (column_given(columns, BANK_AMOUNT) &&
        (column_given(columns, BANK_DEBIT) || column_given(columns, BANK_CREDIT))) {
        snprintf(problem, size, "amount and %s",
                 column_given(columns, BANK_DEBIT) ? "debit" : "credit");
        return "cannot both be given: an amount is a debit or a credit by its sign";
    }
    return nullptr;
}

// Returns null when the whole list holds; otherwise a phrase saying what is wrong, with the text
// it is about in problem. *columns is cleared first and may be partly filled on failure. An empty
// list passes and leaves the header to be found by its common names.
const char *columns_read(const char *names, struct bank_columns *columns, char *problem,
                         size_t size)
{
    *columns = bank_columns{};
    for (const char *at = names; *at != '\0';) {
        size_t n = strcspn(at, ",");
        const char *why = one_column(at, n, columns);
        if (why != nullptr) {
            snprintf(problem, size, "%.*s", static_cast<int>(n), at);
            return why;
        }
        // Steps over the comma only if there is one, so the last item ends on the closing zero. A
        // comma at the end is accepted, but an empty item between two commas is refused by
        // one_column.
        at += n + (at[n] == ',');
    }
    const char *twice = column_twice(columns, problem, size);
    if (twice != nullptr)
        return twice;
    bool amount = columns->name[BANK_AMOUNT][0] || columns->position[BANK_AMOUNT] ||
                  columns->name[BANK_DEBIT][0] || columns->position[BANK_DEBIT] ||
                  columns->name[BANK_CREDIT][0] || columns->position[BANK_CREDIT];
    // With places alone no header will be checked for a date and an amount, so they are demanded
    // here: "date=1,number=3" is refused. With names, is_header makes that check on the row
    // itself.
    if (!columns_by_name(columns) && (columns->position[BANK_DATE] == 0 || !amount)) {
        snprintf(problem, size, "%s", names);
        return "gives places without a date and an amount (or debit and credit)";
    }
    return nullptr;
}
