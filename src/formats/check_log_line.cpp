// check_log_line.cpp — the line a printed check leaves in CHECK.LOG, written from the
// columns of check_log.h.
#include <cstdio>

#include "check_form.h"
#include "check_log.h"

int log_line_text(char *line, size_t size, const struct form *c)
{
    int n = snprintf(line, size, "%-*s %-*s %-*s %*s %-*s\r\n", LOG_NUMBER_WIDTH, c->number,
                     LOG_DATE_WIDTH, c->date, LOG_PAYEE_WIDTH, c->payee, LOG_AMOUNT_WIDTH,
                     c->dollars, LOG_MEMO_WIDTH, c->item);
    return n < 0 || static_cast<size_t>(n) >= size ? -1 : n;
}
