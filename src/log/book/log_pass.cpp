// log_pass.cpp — the log's lines, one at a time: each a check or a damaged line, which
// is told and counted; nothing is left out without a word on the standard error.
#include "log_pass.h"

#include <cstring>

bool log_next_line(struct log_reader *r, size_t *length)
{
    if (r->ended)
        return false;
    ssize_t got = getline(&r->line, &r->capacity, r->in);
    if (got < 0)
        return false;
    size_t n = static_cast<size_t>(got);
    if (n > 0 && r->line[n - 1] == '\n')
        n--;
    const char *end = static_cast<const char *>(memchr(r->line, 0x1A, n));
    if (end != nullptr) {
        r->ended = true;
        n = static_cast<size_t>(end - r->line);
        if (n == 0)
            return false;
    }
    *length = n;
    return true;
}

void log_warn(FILE *err, const struct log_reader *r, long line, const char *what)
{
    if (err != nullptr)
        fprintf(err, "veldran-log: %s:%ld: %s\n", r->name, line, what);
}

bool log_read_entry(struct log_reader *r, struct run_counts *n, log_entry *entry)
{
    size_t length = 0;
    if (!log_next_line(r, &length))
        return false;
    *entry = log_entry{};
    entry->check.line = ++n->lines;
    entry->damage = log_line_read(r->line, length, &entry->check);
    return true;
}

bool entry_damaged(const log_entry &entry, struct run_counts *n, FILE *err,
                   const struct log_reader *r)
{
    if (entry.damage == nullptr)
        return false;
    char text[96];
    snprintf(text, sizeof text, "%s; skipped", entry.damage);
    log_warn(err, r, entry.check.line, text);
    n->skipped++;
    n->damaged = true;
    return true;
}
