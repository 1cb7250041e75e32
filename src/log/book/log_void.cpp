// log_void.cpp — CHECK.VOID read and applied to the log's checks, and a void appended to
// it. The reason is typed in UTF-8 and kept in code page 437, like the rest of the log.
#include "log_void.h"

#include <cerrno>
#include <cstring>

#include "append_record.h"
#include "cp437.h"
#include "log_text.h"

std::string void_path_of(const char *log_path)
{
    const char *slash = strrchr(log_path, '/');
    // A log path without a slash gives an empty folder, so CHECK.VOID is then looked for in the
    // current directory.
    std::string folder = slash != nullptr ? std::string(log_path, slash + 1) : std::string();
    return folder + "CHECK.VOID";
}

// A line of CHECK.VOID without its line end; false when it is none.
static bool void_line_read(const char *line, size_t n, struct log_void *v)
{
    constexpr size_t date_at = LOG_NUMBER_WIDTH + 1, reason_at = date_at + 11;
    // The length is tested first, so the column tests read only bytes of the line. A line may stop
    // right after its date; if it goes on, a blank must part date and reason.
    if (n < date_at + 10 || n > reason_at + VOID_REASON_LIMIT || line[LOG_NUMBER_WIDTH] != ' ' ||
        (n > date_at + 10 && line[date_at + 10] != ' '))
        return false;
    for (size_t i = 0; i < n; i++)
        if (static_cast<unsigned char>(line[i]) < ' ')
            return false;
    char date[11];
    // The line is not terminated at n, so the precision bounds the copy to the ten bytes of the
    // date.
    snprintf(date, sizeof date, "%.10s", line + date_at);
    field_utf8(v->number, sizeof v->number, line, LOG_NUMBER_WIDTH);
    v->reason[0] = '\0';
    if (n > reason_at)
        field_utf8(v->reason, sizeof v->reason, line + reason_at, n - reason_at);
    // field_utf8 takes blanks off the end only; this takes them off the front as well. It goes
    // through a second buffer because snprintf must not read from the array it writes.
    char trimmed[sizeof v->number];
    text_trimmed(trimmed, sizeof trimmed, v->number, strlen(v->number));
    snprintf(v->number, sizeof v->number, "%s", trimmed);
    return v->number[0] != '\0' && iso_date_read(date, &v->day);
}

long voids_read(const char *path, std::vector<log_void> *voids, FILE *err)
{
    FILE *f = fopen(path, "rb");
    if (f == nullptr)
        return errno == ENOENT
                   ? 0
                   : (fprintf(err, "veldran-log: cannot read %s: %s\n", path, strerror(errno)), -1);
    char *line = nullptr;
    size_t capacity = 0;
    long number = 0, damaged = 0;
    for (ssize_t got; (got = getline(&line, &capacity, f)) >= 0;) {
        size_t n = static_cast<size_t>(got);
        // Bytes before a Ctrl-Z still make a last line, read below before the loop stops; a Ctrl-Z
        // at the start of a line makes none.
        const char *end = static_cast<const char *>(memchr(line, 0x1A, n));
        if (end != nullptr && end == line)
            break; // a Ctrl-Z ends it, as it ends a DOS text file
        n = end != nullptr ? static_cast<size_t>(end - line) : n;
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
            n--;
        struct log_void v {};
        // Damaged lines are counted too, so the number is the line's true place in the file.
        v.line = ++number;
        if (void_line_read(line, n, &v)) {
            voids->push_back(v);
        } else {
            fprintf(err, "veldran-log: %s:%ld: not a void line; skipped\n", path, v.line);
            damaged++;
        }
        if (end != nullptr)
            break;
    }
    // getline returns -1 at the end of the file and on a read error alike; only ferror tells them
    // apart, and it must be asked before fclose.
    bool failed = ferror(f) != 0;
    free(line);
    fclose(f);
    if (failed)
        fprintf(err, "veldran-log: cannot read %s to its end\n", path);
    // After a failure *voids may already hold the lines read so far; -1 tells the caller not to
    // rely on them.
    return failed ? -1 : damaged;
}

void_places void_places_of(const std::vector<log_void> &voids)
{
    void_places places;
    // Walking backwards lets the earliest void overwrite later ones: with voids 0 and 2 for one
    // number, 2 is stored first and 0 replaces it.
    for (size_t k = voids.size(); k-- > 0;)
        places[voids[k].number] = void_place{static_cast<int>(k)}; // the first one stays
    return places;
}

void void_seen(void_places *places, const char *number, long place)
{
    if (places->empty())
        return;
    auto found = places->find(number);
    // Each later check with the number overwrites the place, so checks must be shown in log order.
    if (found != places->end())
        found->second.last = place;
}

int void_at(const void_places &places, const char *number, long place)
{
    if (places.empty())
        return -1;
    auto found = places.find(number);
    // Right only once void_seen has been shown the whole log. With a number at places 3 and 9,
    // last is 9: place 3 gets -1 and place 9 the void.
    return found != places.end() && found->second.last == place ? found->second.first : -1;
}

std::vector<int> voids_spoiled(const void_places &places, const std::vector<log_void> &voids)
{
    std::vector<int> spoiled;
    // places must come from void_places_of on these same voids, as at() throws for a number it
    // lacks. Two voids of one unseen number are both listed.
    for (size_t k = 0; k < voids.size(); k++)
        if (places.at(voids[k].number).last < 0)
            spoiled.push_back(static_cast<int>(k));
    return spoiled;
}

std::vector<int> voids_applied(const std::vector<log_check> &log,
                               const std::vector<log_void> &voids, std::vector<int> *spoiled)
{
    void_places places = void_places_of(voids);
    for (size_t i = 0; i < log.size(); i++)
        void_seen(&places, log[i].number, static_cast<long>(i));
    std::vector<int> applied(log.size());
    for (size_t i = 0; i < log.size(); i++)
        applied[i] = void_at(places, log[i].number, static_cast<long>(i));
    *spoiled = voids_spoiled(places, voids);
    return applied;
}

void void_memo(const struct log_void *v, char *memo, size_t size)
{
    snprintf(memo, size, "VOID%s%s", v->reason[0] != '\0' ? " " : "", v->reason);
}

bool void_reason_cp437(const char *reason, char *out, size_t size)
{
    size_t n = 0;
    for (const unsigned char *at = reinterpret_cast<const unsigned char *>(reason); *at != 0;) {
        unsigned long code = *at++;
        int more = code >= 0xF0 ? 3 : code >= 0xE0 ? 2 : code >= 0xC0 ? 1 : 0;
        // Strips the length marks from the lead byte, leaving 5, 4 or 3 bits. C3 A9 gives 3, then
        // 3 shifted by 6 with 29 (hex) added: E9.
        if (more > 0)
            code &= 0x3FUL >> more;
        for (; more > 0; more--) {
            // The NUL fails this test as well, so a sequence cut short by the end of the text is
            // refused without reading past it.
            if ((*at & 0xC0) != 0x80)
                return false;
            code = code << 6 | (*at++ & 0x3FUL);
        }
        int byte = code < ' ' ? -1 : cp437_from_unicode(code);
        // Tested before the byte is stored: the 40th character is taken and a 41st refused, and a
        // smaller out sets a lower limit, with room kept for the NUL.
        if (byte < 0 || n == VOID_REASON_LIMIT || n + 1 >= size)
            return false;
        out[n++] = static_cast<char>(byte);
    }
    out[n] = '\0';
    return true;
}

// True when the log at path has a check with this number; a log that is not there has
// none.
static bool log_has(const char *path, const char *number)
{
    FILE *f = fopen(path, "rb");
    if (f == nullptr)
        return false;
    char *line = nullptr;
    size_t capacity = 0;
    bool found = false;
    for (ssize_t got; !found && (got = getline(&line, &capacity, f)) >= 0;) {
        size_t n = static_cast<size_t>(got);
        if (n > 0 && line[n - 1] == '\n')
            n--;
        struct log_check check {};
        found = log_line_read(line, n, &check) == nullptr && strcmp(check.number, number) == 0;
    }
    free(line);
    fclose(f);
    return found;
}

int void_run(const char *log_path, const char *number, const struct log_day *day,
             const char *reason, FILE *err)
{
    std::string path = void_path_of(log_path);
    std::vector<log_void> voids;
    if (voids_read(path.c_str(), &voids, err) < 0)
        return 2;
    for (const log_void &v : voids)
        if (strcmp(v.number, number) == 0) {
            fprintf(err, "veldran-log: check %s is voided already (%s:%ld); nothing written\n",
                    number, path.c_str(), v.line);
            return 1;
        }
    char number_cp437[LOG_NUMBER_WIDTH + 1], reason_text[VOID_REASON_LIMIT + 1], date[16];
    // Both texts are converted before anything is appended, so a refusal leaves CHECK.VOID as it
    // was. The number's buffer also limits it to its column's width.
    if (!void_reason_cp437(number, number_cp437, sizeof number_cp437) ||
        !void_reason_cp437(reason != nullptr ? reason : "", reason_text, sizeof reason_text)) {
        fprintf(err, "veldran-log: option '--reason' takes at most 40 characters that code page "
                     "437 has\n");
        return 2;
    }
    // Only a notice: the void is still appended, and voids_spoiled will list it while no check has
    // the number.
    if (!log_has(log_path, number))
        fprintf(err, "veldran-log: %s has no check %s: its void is kept for a spoiled blank\n",
                log_path, number);
    iso_date_text(day, date, sizeof date);
    char line[LOG_NUMBER_WIDTH + 12 + VOID_REASON_LIMIT + 4];
    // The padding sets the columns that void_line_read checks. It counts bytes, which are
    // characters only because the number is in code page 437 by now. An empty reason leaves a
    // blank after the date, which is read back as no reason.
    int n = snprintf(line, sizeof line, "%-8s %-10s %s\r\n", number_cp437, date, reason_text);
    int error = append_record(path.c_str(), line, static_cast<size_t>(n));
    if (error != 0) {
        fprintf(err, "veldran-log: cannot write %s: %s; nothing written\n", path.c_str(),
                strerror(error));
        return 2;
    }
    fprintf(err, "veldran-log: check %s voided on %s in %s\n", number, date, path.c_str());
    return 0;
}
