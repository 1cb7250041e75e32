// cmd_export_stream.cpp — an export written as the log is read, for the runs that need no
// statement: what it keeps grows with the voids, the journal's accounts and the summary's
// distinct numbers, never with the log.
#include "cmd_export_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "export_formats.h"
#include "log_choose.h"

// The voids and the journal's header ask for a pass over the log before: then it must be
// a file that can be read again, and a pipe is read whole instead.
bool export_streams(const struct register_run *run)
{
    const struct log_options *o = run->o;
    if (o->statement_count > 0 || o->reconcile || o->positive_pay)
        return false;
    return (run->book.voids.empty() && o->format != FORMAT_LEDGER) || ftello(run->reader.in) >= 0;
}

// The log read again from start, no further than the lines the first pass read, so that
// a line appended meanwhile does not change what the first pass found.
static void again(struct log_reader *r, off_t start)
{
    fseeko(r->in, start, SEEK_SET);
    r->ended = false;
}

// The first pass for the voids: the line where each void's number was last a check. Only
// a line that has a void's number is read whole, to tell whether it is a check.
static void void_pass(struct log_reader *r, void_places *places, struct run_counts *n)
{
    size_t length = 0;
    while (log_next_line(r, &length)) {
        long line = ++n->lines;
        char number[sizeof(log_check::number)];
        if (length < LOG_NUMBER_AT + LOG_NUMBER_WIDTH)
            continue; // too short for a check
        field_utf8(number, sizeof number, r->line + LOG_NUMBER_AT, LOG_NUMBER_WIDTH);
        struct log_check check {};
        if (places->count(number) > 0 && log_line_read(r->line, length, &check) == nullptr)
            void_seen(places, check.number, line);
    }
}

// One pass over the log up to limit lines: each check to write, in log order, to take,
// until take says enough.
template <typename Take>
static void pass(struct log_reader *r, long limit, const void_places &places,
                 const struct void_book *book, const struct log_options *o, struct run_counts *n,
                 FILE *err, Take take)
{
    for (log_entry entry{}; n->lines < limit && log_read_entry(r, n, &entry);) {
        if (entry_damaged(entry, n, err, r))
            continue;
        export_check c{entry.check, void_at(places, entry.check.number, entry.check.line), -1, {}};
        if (check_chosen(&c, book, o, n, err, r) && !take(c))
            return;
    }
}

// The rest of the journal's first pass, once every account is named: only the tags of the
// memos are still to find, so only a line whose memo holds a colon is read whole.
static void tag_pass(struct log_reader *r, long limit, struct run_counts *n,
                     struct journal_names *names)
{
    size_t length = 0;
    while (n->lines < limit && log_next_line(r, &length)) {
        n->lines++;
        if (length <= LOG_MEMO_AT ||
            memchr(r->line + LOG_MEMO_AT, ':', length - LOG_MEMO_AT) == nullptr)
            continue;
        struct log_check check {};
        if (log_line_read(r->line, length, &check) == nullptr)
            note_tags(check.memo, &names->tags);
    }
}

// How many accounts a check may pay: the rules' and the fallback, with the bank's account.
static size_t accounts_named(const struct log_options *o, const account_rules *rules)
{
    std::vector<std::string> named{o->account, o->expense};
    for (const account_rule &rule : *rules)
        named.push_back(rule.account);
    std::sort(named.begin(), named.end());
    return static_cast<size_t>(std::unique(named.begin(), named.end()) - named.begin());
}

// The export as the log is read. The whole log is read and counted even when writing
// fails, as the counts tell the whole log.
int stream_export(struct register_run *run)
{
    FILE *out = run->out, *err = run->err;
    struct log_reader *r = &run->reader;
    const struct log_options *o = run->o;
    const account_rules *rules = &run->rules;
    struct void_book *book = &run->book;
    struct run_counts *n = &run->counts;
    const struct export_settings s = export_settings_of(o);
    off_t start = ftello(r->in);
    long limit = LONG_MAX;
    void_places places = void_places_of(book->voids);
    if (!book->voids.empty()) {
        struct run_counts first;
        void_pass(r, &places, &first);
        if (ferror(r->in) != 0)
            return log_unread(err, r);
        book->spoiled = voids_spoiled(places, book->voids);
        limit = first.lines;
        again(r, start);
    }
    std::vector<export_check> blanks = spoiled_blanks(book);
    struct journal_names names = journal_names_of(&s);
    if (o->format == FORMAT_LEDGER) {
        struct run_counts quiet;
        size_t named = accounts_named(o, rules); // once all are used, only tags are to find
        pass(r, limit, places, book, o, &quiet, nullptr, [&](const export_check &c) {
            export_names(&names, c, &s, rules);
            return names.accounts.size() < named;
        });
        tag_pass(r, limit, &quiet, &names);
        if (ferror(r->in) != 0)
            return log_unread(err, r);
        export_end_names(&names, blanks, &s, rules, book);
        limit = quiet.lines;
        again(r, start);
    }
    if (ungetc(getc(r->in), r->in) == EOF && ferror(r->in) != 0)
        return log_unread(err, r); // nothing is written of a log that cannot be read at all
    int written = 0, write_error = 0;
    struct log_summary summary;
    auto put = [&](int result) {
        written = result;
        if (written < 0 && write_error == 0)
            write_error = errno;
    };
    put(export_header(out, &names, &s));
    pass(r, limit, places, book, o, n, err, [&](const export_check &c) {
        if (written >= 0)
            put(export_one(out, c, &s, rules, book, &summary));
        return true;
    });
    if (ferror(r->in) != 0)
        return log_unread(err, r);
    if (written >= 0)
        put(export_end(out, blanks, &s, rules, book, &summary));
    if (written >= 0 && (fflush(out) != 0 || ferror(out) != 0))
        put(-1);
    return run_finish(err, n, o, written >= 0, write_error, false);
}
