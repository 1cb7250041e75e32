// register_run.cpp — the run record's inputs: the payee rules, the bank's statements and
// CHECK.VOID beside the log (a log on the standard input has none) read before the log is
// opened, so that a wrong input stops the run before a line is written.
#include "register_run.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log_choose.h"
#include "log_text.h"
#include "statement_read.h"

// Stops at the first input that fails. All statements gather in the one run->bank, in the order of
// the command line, and run->in is passed along for a statement that comes from the standard
// input.
static bool read_inputs(struct register_run *run)
{
    const struct log_options *o = run->o;
    if (o->accounts != nullptr && !accounts_read(o->accounts, &run->rules, run->err))
        return false;
    for (int k = 0; k < o->statement_count; k++)
        if (!statement_read(o->statements[k].path, &o->statements[k].columns, o->date_order,
                            run->in, &run->bank, run->err))
            return false;
    return true;
}

static bool read_voids(struct register_run *run)
{
    if (strcmp(run->o->file, "-") == 0)
        return true;
    std::string path = void_path_of(run->o->file);
    // Whether the file exists is recorded apart from the result of reading it.
    run->book.known = access(path.c_str(), F_OK) == 0;
    long damaged = voids_read(path.c_str(), &run->book.voids, run->err);
    // A positive count marks the run as damaged but lets it go on; only a negative one stops it.
    // The flag is combined with its old value so that damage found earlier is not lost.
    run->counts.damaged = run->counts.damaged || damaged > 0;
    return damaged >= 0;
}

bool run_open(struct register_run *run)
{
    // On this way out reader.in and reader.line have not been set, yet run_close still follows, so
    // the run record must start with both null.
    if (!read_inputs(run) || !read_voids(run))
        return false;
    const char *file = run->o->file;
    bool standard_input = strcmp(file, "-") == 0;
    run->reader.in = standard_input ? run->in : fopen(file, "rb");
    run->reader.name = standard_input ? "standard input" : file;
    if (run->reader.in == nullptr) {
        fprintf(run->err, "veldran-log: cannot read %s: %s\n", file, strerror(errno));
        return false;
    }
    return true;
}

// Closes only a file that run_open opened; the standard input belongs to the caller. Both pointers
// are cleared, so a second call does nothing.
void run_close(struct register_run *run)
{
    free(run->reader.line);
    run->reader.line = nullptr;
    if (run->reader.in != nullptr && run->reader.in != run->in)
        fclose(run->reader.in);
    run->reader.in = nullptr;
}

bool run_read_log(struct register_run *run, std::vector<log_entry> *entries)
{
    for (log_entry entry{}; log_read_entry(&run->reader, &run->counts, &entry);)
        entries->push_back(entry);
    // The loop ends the same way at the end of the file and on a read error, so the stream has to
    // be asked which it was. Voids are applied only to a log read to its end.
    if (ferror(run->reader.in) != 0) {
        log_unread(run->err, &run->reader);
        return false;
    }
    // applied has one place per undamaged check, not per entry; select_checks counts in the same
    // way to find its place.
    run->book.applied = voids_applied(good_checks(*entries), run->book.voids, &run->book.spoiled);
    return true;
}

// Room for every line that a log file of its size can hold, so that the checks are never
// moved as they come: pages that no check fills are never touched. The room is asked for
// in large pages, where the system has them, as a million checks fill 400 MB.
static void make_room(FILE *in, std::vector<log_check> *checks)
{
    struct stat file;
    // A pipe or terminal has no size to reckon from; the vector then simply grows as checks come.
    if (fstat(fileno(in), &file) != 0 || !S_ISREG(file.st_mode))
        return;
    checks->reserve(static_cast<size_t>(file.st_size) / (LOG_AMOUNT_AT + LOG_AMOUNT_WIDTH) + 1);
    const uintptr_t page = 4096, from = reinterpret_cast<uintptr_t>(checks->data());
    const uintptr_t to = from + checks->capacity() * sizeof(log_check);
    // madvise needs a start on a page boundary, so the start is rounded up and the length down.
    // From 0x1010 to 0x5800, first is 0x2000 and the length 0x3000. The test below keeps the
    // subtraction from wrapping on a small buffer. The call is only a hint, so its result is not
    // used.
    uintptr_t first = (from + page - 1) & ~(page - 1);
    if (to > first + page)
        madvise(reinterpret_cast<void *>(first), (to - first) & ~(page - 1), MADV_HUGEPAGE);
}

bool run_read_checks(struct register_run *run, struct kept_log *log)
{
    make_room(run->reader.in, &log->checks);
    for (log_entry entry{}; log_read_entry(&run->reader, &run->counts, &entry);) {
        // Splitting the lines loses their common order; each keeps its line number, by which
        // run_choose merges them again.
        if (entry.damage == nullptr)
            log->checks.push_back(entry.check);
        else
            log->damaged.push_back(entry);
    }
    if (ferror(run->reader.in) != 0) {
        log_unread(run->err, &run->reader);
        return false;
    }
    run->book.applied = voids_applied(log->checks, run->book.voids, &run->book.spoiled);
    return true;
}

// Needs run_read_checks first, as applied is indexed by the same k as log->checks.
void run_choose(struct register_run *run, const struct kept_log *log, std::vector<char> *chosen)
{
    chosen->assign(log->checks.size(), 0);
    size_t told = 0;
    auto tell_before = [&](long line) {
        for (; told < log->damaged.size() && log->damaged[told].check.line < line; told++)
            entry_damaged(log->damaged[told], &run->counts, run->err, &run->reader);
    };
    for (size_t k = 0; k < log->checks.size(); k++) {
        tell_before(log->checks[k].line);
        export_check c{log->checks[k], run->book.applied[k], static_cast<int>(k), {}};
        (*chosen)[k] = check_chosen(&c, &run->book, run->o, &run->counts, run->err, &run->reader);
    }
    // Damaged lines after the last check have no later check to bring them out, so this tells the
    // rest.
    tell_before(LONG_MAX);
}

std::vector<log_check> good_checks(const std::vector<log_entry> &entries)
{
    std::vector<log_check> good;
    for (const log_entry &entry : entries)
        if (entry.damage == nullptr)
            good.push_back(entry.check);
    return good;
}

void select_checks(struct register_run *run, const std::vector<log_entry> &entries,
                   std::vector<export_check> *checks)
{
    int good = 0;
    for (const log_entry &entry : entries) {
        if (entry_damaged(entry, &run->counts, run->err, &run->reader))
            continue;
        // good is the check's place among the undamaged ones. For a good, a damaged and a good
        // entry the places are 0 and 1.
        export_check c{entry.check,
                       run->book.applied[static_cast<size_t>(good)],
                       run->o->reconcile ? -1 : good,
                       {}};
        // Counted before the choice, since a check left out still takes its place in applied.
        good++;
        if (check_chosen(&c, &run->book, run->o, &run->counts, run->err, &run->reader))
            checks->push_back(c);
    }
}

void spoiled_keys(const struct void_book *book, std::vector<std::string> *keys)
{
    // spoiled holds indexes into voids and is filled when the voids are applied, so the log must
    // be read first. Keys are added to whatever the vector already holds.
    for (int v : book->spoiled) {
        char key[48];
        number_key(book->voids[static_cast<size_t>(v)].number, key, sizeof key);
        keys->emplace_back(key);
    }
}
