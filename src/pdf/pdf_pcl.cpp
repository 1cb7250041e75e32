// pdf_pcl.cpp — the PCL reader: splits the stream into printable bytes, control codes and
// escape sequences by PCL's own syntax, so that a command it does not know is passed over
// whole and never prints as text, and holds each job's pages back until the job's end.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "pdf_pcl.h"

static const unsigned char esc = 27;
static const size_t longest_value = 32;

void pdf_reader_init(pdf_reader &r, const pdf_paper &paper)
{
    r = pdf_reader{};
    r.scan = scan_text;
    pdf_printer_init(r.printer, paper);
}

// Records the first error, at the offset of the escape sequence or byte being read.
static void pdf_fail(pdf_reader &r, size_t at, const std::string &what)
{
    if (r.error.empty())
        r.error = "at byte " + std::to_string(at) + ": " + what;
}

static std::string hex(unsigned char c)
{
    char text[8];
    snprintf(text, sizeof text, "0x%02X", c);
    return text;
}

// The control codes of a printed text; any other betrays a file that is not a print job.
static bool is_text_control(unsigned char c)
{
    return c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == 14 || c == 15 ||
           c == 127;
}

// A warning of the job being read, by its number and the offset of what it is about. The
// job counts as read even when it prints nothing, so that the numbers match the count.
static void warn(pdf_reader &r, size_t at, const std::string &what)
{
    pdf_printer &p = r.printer;
    p.job_marked = true;
    p.warnings.push_back("job " + std::to_string(p.jobs + 1) + ", byte " + std::to_string(at) +
                         ": " + what);
}

// The byte being read ends a job: what the job made may go out now.
static void job_finished(pdf_reader &r)
{
    r.finished_at = r.offset + 1;
    r.finished_pages = r.printer.done.size();
    r.finished_warnings = r.printer.warnings.size();
}

static void text_byte(pdf_reader &r, unsigned char c)
{
    if (c == esc) {
        r.scan = scan_escape;
        r.start = r.offset;
    } else if (c >= 32 && c != 127) {
        pdf_character(r.printer, c);
    } else if (is_text_control(c)) {
        pdf_control(r.printer, c);
    } else {
        pdf_fail(r, r.offset, "control byte " + hex(c) + ": this is not a PCL print stream");
    }
}

// A printer drops a sequence that a byte breaks off and reads that byte afresh: an ESC there
// begins the next sequence. A job cut off inside a command and sent again goes on so.
static void drop_sequence(pdf_reader &r, unsigned char c, const std::string &what)
{
    warn(r, r.start, what);
    r.value.clear();
    r.scan = scan_text;
    text_byte(r, c);
}

static void escape_byte(pdf_reader &r, unsigned char c)
{
    if (c >= '0' && c <= '~') { // a two-character command
        r.scan = scan_text;
        if (c == 'E') {
            pdf_reset(r.printer);
            job_finished(r);
        }
    } else if (c >= '!' && c <= '/') {
        r.param = static_cast<char>(c);
        r.scan = scan_group;
    } else if (c == esc) {
        drop_sequence(r, c, "escape sequence broken off by " + hex(c) + ": dropped");
    } else {
        drop_sequence(r, c, "ESC followed by " + hex(c) + " is no PCL command: the ESC is skipped");
    }
}

static pdf_value read_value(const pdf_reader &r)
{
    pdf_value v;
    v.text = r.value;
    v.sign = !r.value.empty() && (r.value[0] == '+' || r.value[0] == '-');
    v.number = std::strtod(r.value.c_str(), nullptr);
    v.huge = r.value.size() >= longest_value || v.number > 32767 || v.number < -32767;
    return v;
}

// W (and ESC&p#X) carry as many bytes of binary data as their value says, in either case.
static bool carries_data(const pdf_reader &r, char name)
{
    return name == 'W' || (r.param == '&' && r.group == 'p' && name == 'X');
}

// A count too large for any stream still swallows all that follows, so the input ends
// inside the data.
static size_t data_count(const pdf_value &v)
{
    if (v.number <= 0)
        return 0;
    if (v.number >= 1e15)
        return SIZE_MAX;
    return static_cast<size_t>(v.number);
}

static void after_data(pdf_reader &r) { r.scan = r.data_inside ? scan_value : scan_text; }

// ESC%-12345X: the printer leaves PCL as after ESC E and reads PJL command lines.
static bool is_exit_language(const pdf_reader &r, char name, bool last)
{
    return last && r.param == '%' && r.group == 0 && name == 'X' && r.value == "-12345";
}

// A parameter ends in its letter: lower case when another parameter follows, upper case at
// the end of the sequence.
static void parameter(pdf_reader &r, unsigned char c)
{
    bool last = c <= '^';
    char name = static_cast<char>(last ? c : c - 32);
    if (is_exit_language(r, name, last)) {
        pdf_reset(r.printer);
        r.pjl_seen = 0;
        r.scan = scan_pjl;
        job_finished(r);
        return;
    }
    pdf_value v = read_value(r);
    r.value.clear();
    if (carries_data(r, name)) {
        r.skip = data_count(v);
        r.data_inside = !last;
        if (r.skip > 0)
            r.scan = scan_data;
        else
            after_data(r);
        return;
    }
    pdf_command(r.printer, r.param, r.group, name, v);
    if (last)
        r.scan = scan_text;
}

static void value_byte(pdf_reader &r, unsigned char c)
{
    bool sign = (c == '+' || c == '-') && r.value.empty();
    bool point = c == '.' && r.value.find('.') == std::string::npos;
    if (sign || point || (c >= '0' && c <= '9')) {
        if (r.value.size() < longest_value)
            r.value += static_cast<char>(c);
    } else if ((c >= '@' && c <= '^') || (c >= '`' && c <= '~')) {
        parameter(r, c);
    } else {
        drop_sequence(r, c, "escape sequence broken off by " + hex(c) + ": dropped");
    }
}

static void group_byte(pdf_reader &r, unsigned char c)
{
    r.value.clear();
    r.scan = scan_value;
    if (c >= '`' && c <= '~') {
        r.group = static_cast<char>(c);
        return;
    }
    r.group = 0; // a sequence such as ESC(8U has no group character
    value_byte(r, c);
}

static const char *const foreign_heads[] = {"%PDF-", "%!PS"};
static const size_t head_length = 5; // the longest of them

// The first bytes of a PDF or PostScript file would otherwise print as text; they are
// judged once enough of them are in, however the reads cut them.
static void check_head(pdf_reader &r)
{
    for (const char *head : foreign_heads) {
        size_t n = strlen(head);
        if (r.head_size >= n && memcmp(r.head, head, n) == 0)
            pdf_fail(r, 0,
                     std::string("this is a ") + (head[1] == 'P' ? "PDF" : "PostScript") +
                         " file, not a PCL print stream");
    }
}

// Passes over as much of the data as this read holds; the bytes used.
static size_t data_bytes(pdf_reader &r, size_t available)
{
    size_t n = std::min(r.skip, available);
    r.skip -= n;
    if (r.skip == 0)
        after_data(r);
    return n;
}

static const char pjl_prefix[] = "@PJL";

// The start of a line that is no PJL command: it is PCL again, from its first byte.
static void leave_pjl(pdf_reader &r)
{
    r.scan = scan_text;
    for (size_t i = 0; i < r.pjl_seen && r.error.empty(); i++)
        text_byte(r, static_cast<unsigned char>(pjl_prefix[i]));
}

static void pjl_byte(pdf_reader &r, unsigned char c)
{
    if (r.scan == scan_pjl_line) {
        if (c == '\n') {
            r.pjl_seen = 0;
            r.scan = scan_pjl;
            job_finished(r); // a PJL line is no part of any job
        }
    } else if (c == static_cast<unsigned char>(pjl_prefix[r.pjl_seen])) {
        if (++r.pjl_seen == strlen(pjl_prefix))
            r.scan = scan_pjl_line;
    } else {
        leave_pjl(r);
        if (r.error.empty())
            text_byte(r, c);
    }
}

static void read_bytes(pdf_reader &r, const unsigned char *bytes, size_t count)
{
    for (size_t i = 0; i < count && r.error.empty();) {
        unsigned char c = bytes[i];
        size_t used = 1;
        switch (r.scan) {
        case scan_text: text_byte(r, c); break;
        case scan_escape: escape_byte(r, c); break;
        case scan_group: group_byte(r, c); break;
        case scan_value: value_byte(r, c); break;
        case scan_data: used = data_bytes(r, count - i); break;
        case scan_pjl: pjl_byte(r, c); break;
        case scan_pjl_line: pjl_byte(r, c); break;
        }
        i += used;
        r.offset += used;
    }
}

// The held first bytes judged and then read.
static void read_head(pdf_reader &r)
{
    r.head_read = true;
    check_head(r);
    read_bytes(r, r.head, r.head_size);
}

bool pdf_feed(pdf_reader &r, const unsigned char *bytes, size_t count)
{
    if (!r.head_read) {
        size_t n = std::min(count, head_length - r.head_size);
        memcpy(r.head + r.head_size, bytes, n);
        r.head_size += n;
        bytes += n;
        count -= n;
        if (r.head_size < head_length)
            return true;
        read_head(r);
    }
    read_bytes(r, bytes, count);
    return r.error.empty();
}

// The first count items of from, moved to the end of to.
template <typename T> static void move_front(std::vector<T> &from, size_t count, std::vector<T> &to)
{
    auto end = from.begin() + static_cast<std::ptrdiff_t>(count);
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(end));
    from.erase(from.begin(), end);
}

void pdf_hand_over(pdf_reader &r, std::vector<pdf_page> &pages, std::vector<std::string> &warnings)
{
    move_front(r.printer.done, r.finished_pages, pages);
    move_front(r.printer.warnings, r.finished_warnings, warnings);
    r.finished_pages = 0;
    r.finished_warnings = 0;
}

// A job without its reset is still open on the printer: the rest of it may yet come, or
// the next job print over it. Nothing of it is printed.
bool pdf_finish(pdf_reader &r)
{
    if (!r.head_read)
        read_head(r);
    std::vector<pdf_page> &done = r.printer.done;
    done.erase(done.begin() + static_cast<std::ptrdiff_t>(r.finished_pages), done.end());
    std::vector<std::string> &warnings = r.printer.warnings;
    warnings.erase(warnings.begin() + static_cast<std::ptrdiff_t>(r.finished_warnings),
                   warnings.end());
    return r.error.empty();
}

size_t pdf_unfinished(const pdf_reader &r) { return r.offset - r.finished_at; }
