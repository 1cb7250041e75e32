// log_columns.cpp — the line a printed check leaves in CHECK.LOG, written from the
// columns of log_columns.h, and its amount read back.
#include <cstdio>
#include <cstring>

#include "check_form.h"
#include "log_columns.h"

// Writes a check's fields as one padded line and reads an amount column back to cents, refusing a
// line cut by its buffer and text that is not a whole amount.
int log_line_text(char *line, size_t size, const struct form *c)
{
    int n = snprintf(line, size, "%-*s %-*s %-*s %*s %-*s\r\n", LOG_NUMBER_WIDTH, c->number,
                     LOG_DATE_WIDTH, c->date, LOG_PAYEE_WIDTH, c->payee, LOG_AMOUNT_WIDTH,
                     c->dollars, LOG_MEMO_WIDTH, c->item);
    return n < 0 || static_cast<size_t>(n) >= size ? -1 : n;
}

bool log_amount_read(const char *text, money_cents *amount)
{
    const char *at = text;
    while (*at == ' ')
        at++;
    bool negative = *at == '-';
    if (*at == '-' || *at == '+')
        at++;
    struct amount_figures figures;
    amount_figures_read(at, strlen(at), '.', '\0', &figures);
    // Exactly two decimals are asked for, so nothing is rounded: " -12.34 " gives -1234, while
    // "12.3" and "12.345" are refused.
    if (!figures.mark || figures.decimals != 2)
        return false;
    for (at += figures.used; *at == ' ';)
        at++;
    if (*at != '\0')
        return false;
    *amount = negative ? -figures.magnitude : figures.magnitude;
    return true;
}
