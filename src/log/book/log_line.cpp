// log_line.cpp — a check log line taken apart at the columns the check writer writes it
// in, each field trimmed and made UTF-8, with the checks that tell a log line from a
// damaged one: its length, the blanks between the fields, no control characters, and an
// amount in figures where the amount stands.
#include "log_line.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "cp437.h"

// The amount's field ends the shortest line a printed check leaves: its memo may be empty
// and its trailing blanks may have been taken off by an editor.
constexpr size_t shortest_line = size_t{LOG_AMOUNT_AT} + LOG_AMOUNT_WIDTH;
constexpr size_t longest_line = size_t{LOG_MEMO_AT} + LOG_MEMO_LIMIT;

void field_utf8(char *to, size_t size, const char *from, size_t count)
{
    while (count > 0 && from[count - 1] == ' ')
        count--;
    size_t used = 0;
    to[0] = '\0';
    for (size_t i = 0; i < count; i++) {
        auto code = static_cast<unsigned char>(from[i]);
        if (code >= ' ' && code < 0x7F && used + 1 < size) { // ASCII is itself: most of a log
            to[used++] = from[i];
            to[used] = '\0';
            continue;
        }
        const char *glyph = cp437_utf8(code);
        size_t n = strlen(glyph);
        if (used + n >= size)
            break;
        memcpy(to + used, glyph, n);
        used += n;
        to[used] = '\0';
    }
}

// The count bytes at from as a text of their own, cut to size.
static void column_text(char *to, size_t size, const char *from, size_t count)
{
    size_t n = count < size - 1 ? count : size - 1;
    memcpy(to, from, n);
    to[n] = '\0';
}

// Where a blank must stand between two fields: before the date, the payee, the amount
// and, when the line goes on, the memo.
static const char *blank_missing(const char *line, size_t length)
{
    static const size_t gaps[] = {LOG_DATE_AT - 1, LOG_PAYEE_AT - 1, LOG_AMOUNT_AT - 1,
                                  LOG_MEMO_AT - 1};
    for (size_t gap : gaps)
        if (gap < length && line[gap] != ' ')
            return "no blank between the fields";
    return nullptr;
}

static const char *shape_of(const char *line, size_t length)
{
    if (length < shortest_line)
        return "too short for a log line";
    if (length > longest_line)
        return "too long for a log line";
    for (size_t i = 0; i < length; i++)
        if (static_cast<unsigned char>(line[i]) < ' ')
            return "a control character in the line";
    return blank_missing(line, length);
}

const char *log_line_read(const char *line, size_t length, struct log_check *check)
{
    if (length > 0 && line[length - 1] == '\r')
        length--;
    const char *why = shape_of(line, length);
    if (why != nullptr)
        return why;
    char amount[LOG_AMOUNT_WIDTH + 1];
    column_text(amount, sizeof amount, line + LOG_AMOUNT_AT, LOG_AMOUNT_WIDTH);
    if (!log_amount_read(amount, &check->cents))
        return "no amount in figures where the amount stands";
    field_utf8(check->number, sizeof check->number, line + LOG_NUMBER_AT, LOG_NUMBER_WIDTH);
    field_utf8(check->date_text, sizeof check->date_text, line + LOG_DATE_AT, LOG_DATE_WIDTH);
    field_utf8(check->payee, sizeof check->payee, line + LOG_PAYEE_AT, LOG_PAYEE_WIDTH);
    check->memo[0] = '\0';
    if (length > LOG_MEMO_AT)
        field_utf8(check->memo, sizeof check->memo, line + LOG_MEMO_AT, length - LOG_MEMO_AT);
    char date[LOG_DATE_WIDTH + 1];
    column_text(date, sizeof date, line + LOG_DATE_AT, LOG_DATE_WIDTH);
    log_date_read(date, &check->day);
    return nullptr;
}
