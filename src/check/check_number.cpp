// check_number.cpp — the number the first check offers: --first-number read from the
// command line, and the number after the last numbered check of CHECK.LOG.
#include "check_number.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli.h"
#include "log_columns.h"

// Starts at 1, is filled by first_number_take during the parse, and with from_log set gets its
// number only in first_number_learn.
struct first_number first_number;

long number_after(long n) { return n >= FIRST_NUMBER_MOST ? 1 : n + 1; }

// With "log" only the flag is set and number waits for the log; a plain number clears the flag, so
// the last of several options wins.
bool first_number_take(void *into, const char *name, const char *value, char *problem, size_t size)
{
    auto *first = static_cast<struct first_number *>(into);
    if (strcmp(value, "log") == 0) {
        first->from_log = true;
        return true;
    }
    char *end = nullptr;
    errno = 0;
    // strtol itself would skip leading blanks and take a plus sign; looking at the first character
    // after an optional minus refuses " 5", "+5", "-" and an empty value.
    const char *digits = value[0] == '-' ? value + 1 : value;
    long n = strtol(value, &end, 10);
    if (*digits < '0' || *digits > '9' || *end != '\0' || errno != 0 || n > FIRST_NUMBER_MOST ||
        n < FIRST_NUMBER_LEAST)
        return cli_bad_value(problem, size, name, "a check number of up to eight places, or log",
                             value);
    first->number = n;
    first->from_log = false;
    return true;
}

// The number of a log line, when its first column is all digits; else -1.
static long line_number(const char *line, size_t length)
{
    // Looking no further than the column's width also bounds the digits added up below. A column
    // of "   1042 " is trimmed to 1042.
    size_t from = 0, to = length < LOG_NUMBER_WIDTH ? length : size_t{LOG_NUMBER_WIDTH};
    while (from < to && line[from] == ' ')
        from++;
    while (to > from && line[to - 1] == ' ')
        to--;
    if (from == to)
        return -1;
    long n = 0;
    for (size_t i = from; i < to; i++) {
        if (line[i] < '0' || line[i] > '9')
            return -1;
        n = n * 10 + (line[i] - '0');
    }
    return n;
}

long number_after_log(const char *path)
{
    FILE *log = fopen(path, "rb");
    // A missing log counts as one without checks, so numbering starts at 1; any other failure
    // leaves errno for the caller's message.
    if (log == nullptr)
        return errno == ENOENT ? 1 : -1;
    long last = 0;
    char *line = nullptr;
    size_t capacity = 0;
    for (ssize_t got; (got = getline(&line, &capacity, log)) >= 0;) {
        size_t n = static_cast<size_t>(got);
        const char *end = static_cast<const char *>(memchr(line, 0x1A, n));
        if (end != nullptr)
            n = static_cast<size_t>(end - line);
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            n--;
        long number = line_number(line, n);
        // The last numbered line wins, not the highest: 1041, 1050, 1042 gives 1043.
        if (number >= 0)
            last = number;
        if (end != nullptr)
            break; // a Ctrl-Z ends a DOS text file
    }
    // getline returns -1 at the end of the file and on a read error alike; ferror tells them
    // apart. errno is kept aside because free and fclose may change it.
    bool failed = ferror(log) != 0;
    int error = errno;
    free(line);
    fclose(log);
    errno = error;
    return failed ? -1 : number_after(last);
}

void first_number_learn(struct first_number *first, const char *path)
{
    if (!first->from_log)
        return;
    long next = number_after_log(path);
    if (next < 0) {
        fprintf(stderr, "veldran: --first-number log: cannot read %s: %s\n", path, strerror(errno));
        exit(2);
    }
    first->number = next;
}
