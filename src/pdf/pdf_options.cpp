// pdf_options.cpp — reading the command line of veldran-pdf into its options.
#include "pdf_options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns the command line into a pdf_options through the shared cli_parse, which is given a table
// of options and callbacks that receive the options as an untyped pointer. Each value is checked
// by its own reader as it arrives, while rules that involve several options wait for check_whole.
// A refusal is worded into the caller's problem buffer.
const struct cli_program pdf_program = {
    "veldran-pdf",
    "Usage: veldran-pdf [OPTION]... INPUT [OUTPUT.pdf]\n",
    {"Reads what the check writer sends to its printer (INPUT: a file, a named pipe, or - for\n"
     "the standard input) and makes a PDF with one page per job.\n"
     "  --paper P          letter, a4 or legal: the paper size (letter)\n"
     "  --offset X,Y       move everything on the page X inches right, Y inches down\n"
     "  --png DIR          also write a PNG preview of each page into DIR\n"
     "  --dpi N            resolution of the previews, 10 to 600 (100)\n"
     "  --each CMD         after each job run CMD with the path of that page's PDF; a page\n"
     "                     whose command fails is kept in the folder unprinted/ beside INPUT\n"
     "  --take             first rename the file INPUT away, so that it starts anew, and add\n"
     "                     what it held to INPUT.printed once it is converted; a job without\n"
     "                     its end waits in INPUT.unfinished for the next --take\n"
     "  -h, --help         this text\n"
     "  --version          the version of the program\n"
     "Exit status: 0 all went well, 1 a failure (said on the standard error), 2 a bad command\n"
     "line or an INPUT that --take cannot take, 3 a page whose command failed (kept).\n"}};

// Accepts a number only when the character right after it is stop, so trailing text is refused, as
// are infinities and NaN. On success end points at stop itself, not past it.
static bool read_number(const char *text, char stop, double &value, const char **end)
{
    char *rest = nullptr;
    value = std::strtod(text, &rest);
    *end = rest;
    return rest != text && *rest == stop && std::isfinite(value);
}

static bool read_offset(pdf_options &o, const char *text, char *problem, size_t size)
{
    const char *rest = nullptr;
    // For "0.1,-0.05" the first read stops at the comma and the second starts one past it and must
    // reach the end of the text. The && matters: without a comma there, rest + 1 could lie beyond
    // the string.
    bool good =
        read_number(text, ',', o.offset_x, &rest) && read_number(rest + 1, '\0', o.offset_y, &rest);
    // The limit is 10 inches either way, with 10 itself allowed.
    if (!good || std::fabs(o.offset_x) > 10 || std::fabs(o.offset_y) > 10)
        return cli_bad_value(problem, size, "--offset", "X,Y in inches, such as 0.1,-0.05", text);
    return true;
}

static bool read_dpi(pdf_options &o, const char *text, char *problem, size_t size)
{
    char *rest = nullptr;
    long dpi = std::strtol(text, &rest, 10);
    // An overflowing number comes back from strtol as the largest or smallest long, so the range
    // test refuses it too, and what passes fits an int.
    if (rest == text || *rest != '\0' || dpi < 10 || dpi > 600)
        return cli_bad_value(problem, size, "--dpi", "a whole number from 10 to 600", text);
    o.dpi = static_cast<int>(dpi);
    return true;
}

static bool read_paper(pdf_options &o, const char *text, char *problem, size_t size)
{
    // The position in this list is the value stored, so the order must match pdf_paper_of. Case is
    // ignored: "A4" gives 1.
    static const char *const names[] = {"letter", "a4", "legal"};
    int p = 0;
    while (p < 3 && strcasecmp(text, names[p]) != 0)
        p++;
    if (p == 3)
        return cli_bad_value(problem, size, "--paper", "letter, a4 or legal", text);
    o.paper = p;
    return true;
}

// One of the bridge's options, with its value (nullptr for --take).
static bool take(void *into, const char *name, const char *value, char *problem, size_t size)
{
    pdf_options &o = *static_cast<pdf_options *>(into);
    if (strcmp(name, "--paper") == 0)
        return read_paper(o, value, problem, size);
    if (strcmp(name, "--offset") == 0)
        return read_offset(o, value, problem, size);
    if (strcmp(name, "--dpi") == 0)
        return read_dpi(o, value, problem, size);
    // The folder and the command are stored unchecked; an empty one later counts as not given. The
    // last branch takes whatever name is left, so a new row in pdf_rows needs its own branch here
    // or it would switch on take.
    if (strcmp(name, "--png") == 0)
        o.png_dir = value;
    else if (strcmp(name, "--each") == 0)
        o.each = value;
    else
        o.take = true;
    return true;
}

static const struct cli_option pdf_rows[] = {
    {"--paper", CLI_VALUE, take, false, 0, 0}, {"--offset", CLI_VALUE, take, false, 0, 0},
    {"--png", CLI_VALUE, take, false, 0, 0},   {"--dpi", CLI_VALUE, take, false, 0, 0},
    {"--each", CLI_VALUE, take, false, 0, 0},  {"--take", CLI_FLAG, take, false, 0, 0},
};

// INPUT, then OUTPUT.pdf.
static bool take_word(void *into, int k, const char *word, char *, size_t)
{
    // k counts from 0, so the second word has k = 1, goes to output and leaves words at 2.
    pdf_options &o = *static_cast<pdf_options *>(into);
    (k == 0 ? o.input : o.output) = word;
    o.words = k + 1;
    return true;
}

static bool check_whole(void *into, unsigned, char *problem, size_t size)
{
    const pdf_options &o = *static_cast<const pdf_options *>(into);
    // The count is tested rather than the text, which tells a missing INPUT from an empty one.
    if (o.words == 0) {
        snprintf(problem, size, "no input given");
        return false;
    }
    // Standard input has no name that could be renamed away.
    if (o.take && o.input == "-")
        return cli_bad_value(problem, size, "--take", "a file", "-");
    // Without any of the three outputs the input would be read for nothing, so the run is refused
    // before it starts.
    if (o.output.empty() && o.png_dir.empty() && o.each.empty()) {
        snprintf(problem, size, "nothing to make: give OUTPUT.pdf, --png DIR or --each CMD");
        return false;
    }
    return true;
}

int pdf_parse_options(int argc, char **argv, pdf_options &o)
{
    struct cli_line line {};
    line.program = &pdf_program;
    // The rows, the words and the final check are all given the same o, which take, take_word and
    // check_whole cast back to pdf_options; another type here would not be caught by the compiler.
    line.tables[0] = cli_rows{pdf_rows, sizeof pdf_rows / sizeof pdf_rows[0], &o};
    line.words_max = 2;
    line.take_word = take_word;
    line.words_into = &o;
    line.whole = check_whole;
    line.whole_into = &o;
    line.unwritten = 1;
    return cli_parse(&line, argc, argv, stdout, stderr);
}
