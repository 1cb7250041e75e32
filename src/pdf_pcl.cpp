// pdf_pcl.cpp — the PCL reader: splits the stream into printable bytes, control codes and
// escape sequences by PCL's own syntax, so that a command it does not know is passed over
// whole and never prints as text.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pdf_printer.h"

static const unsigned char esc = 27;
static const size_t longest_value = 32;

void pdf_reader_init(pdf_reader &r, const pdf_paper &paper)
{
    r = pdf_reader{};
    r.paper = paper;
    r.scan = scan_text;
    pdf_reset(r);
}

void pdf_fail(pdf_reader &r, size_t at, const std::string &what)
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

static void text_byte(pdf_reader &r, unsigned char c)
{
    if (c == esc) {
        r.scan = scan_escape;
        r.start = r.offset;
    } else if (c >= 32 && c != 127) {
        pdf_character(r, c);
    } else if (is_text_control(c)) {
        pdf_control(r, c);
    } else {
        pdf_fail(r, r.offset, "control byte " + hex(c) + ": this is not a PCL print stream");
    }
}

static void escape_byte(pdf_reader &r, unsigned char c)
{
    if (c >= '0' && c <= '~') { // a two-character command
        if (c == 'E')
            pdf_reset(r);
        r.scan = scan_text;
    } else if (c >= '!' && c <= '/') {
        r.param = static_cast<char>(c);
        r.scan = scan_group;
    } else {
        pdf_fail(r, r.start, "ESC followed by " + hex(c) + " is no PCL command");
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

// A parameter ends in its letter: lower case when another parameter follows, upper case at
// the end of the sequence. W (and ESC&p#X) carry that many bytes of binary data.
static void parameter(pdf_reader &r, unsigned char c)
{
    bool last = c <= '^';
    char name = static_cast<char>(last ? c : c - 32);
    pdf_value v = read_value(r);
    r.value.clear();
    bool data = last && (name == 'W' || (r.param == '&' && r.group == 'p' && name == 'X'));
    if (data) {
        r.skip = v.huge || v.number < 0 ? 0 : static_cast<size_t>(v.number);
        r.scan = r.skip > 0 ? scan_data : scan_text;
        return;
    }
    pdf_command(r, r.param, r.group, name, v);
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
        pdf_fail(r, r.start, "escape sequence broken off by " + hex(c));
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

// The first bytes of a PDF or PostScript file would otherwise print as text.
static void check_head(pdf_reader &r, const unsigned char *bytes, size_t count)
{
    static const char *const heads[] = {"%PDF-", "%!PS"};
    for (const char *head : heads) {
        size_t n = strlen(head);
        if (r.offset == 0 && count >= n && memcmp(bytes, head, n) == 0)
            pdf_fail(r, 0,
                     std::string("this is a ") + (head[1] == 'P' ? "PDF" : "PostScript") +
                         " file, not a PCL print stream");
    }
}

bool pdf_feed(pdf_reader &r, const unsigned char *bytes, size_t count)
{
    check_head(r, bytes, count);
    for (size_t i = 0; i < count && r.error.empty(); i++, r.offset++) {
        unsigned char c = bytes[i];
        switch (r.scan) {
        case scan_text: text_byte(r, c); break;
        case scan_escape: escape_byte(r, c); break;
        case scan_group: group_byte(r, c); break;
        case scan_value: value_byte(r, c); break;
        case scan_data: r.scan = --r.skip > 0 ? scan_data : scan_text; break;
        }
    }
    return r.error.empty();
}

bool pdf_finish(pdf_reader &r)
{
    if (!r.error.empty())
        return false;
    if (r.scan == scan_data)
        pdf_fail(r, r.start, "the input ends inside the data of an escape sequence");
    else if (r.scan != scan_text)
        pdf_fail(r, r.start, "the input ends inside an escape sequence");
    else
        pdf_end_page(r);
    return r.error.empty();
}

pdf_result pdf_interpret(const std::string &bytes, const pdf_paper &paper)
{
    pdf_reader r;
    pdf_reader_init(r, paper);
    pdf_feed(r, reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    pdf_finish(r);
    pdf_result result;
    result.pages = std::move(r.done); // with an error: the pages finished before it
    result.error = r.error;
    return result;
}
