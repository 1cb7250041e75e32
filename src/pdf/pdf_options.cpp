// pdf_options.cpp — reading the command line of veldran-pdf into its options.
#include "pdf_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Turns the arguments into a pdf_options in one pass from left to right: pdf_parse_options sorts
// each argument, the small readers check and store the values, and check_whole judges the
// combination once all are in. Errors travel back as text, "" meaning good, and the first one ends
// the pass with o partly filled. An option given twice keeps its later value.
const struct cli_program pdf_program = {
    "veldran-pdf",
    "Usage: veldran-pdf [OPTION]... INPUT [OUTPUT.pdf]\n",
    {"Reads what the check writer sends to its printer (INPUT: a file, a named pipe, or - for\n"
     "the standard input) and makes a PDF with one page per job.\n"
     "  --paper letter|a4  paper size (letter)\n"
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

static std::string bad_value(const char *option, const char *what, const char *value)
{
    char problem[512];
    cli_bad_value(problem, sizeof problem, option, what, value);
    return problem;
}

// The number must end exactly at stop, and *end is left there for the caller to go on from. Empty
// text fails because strtod then uses no character; "inf", "nan" and a number too large for a
// double fail isfinite.
static bool read_number(const char *text, char stop, double &value, const char **end)
{
    char *rest = nullptr;
    value = std::strtod(text, &rest);
    *end = rest;
    return rest != text && *rest == stop && std::isfinite(value);
}

static std::string read_offset(const char *text, pdf_options &o)
{
    const char *rest = nullptr;
    // In "0.1,-0.05" the first call stops at the comma and the second starts just after it. The &&
    // matters: for "5" the first call ends on the NUL, and rest + 1 would lie beyond the string.
    bool good =
        read_number(text, ',', o.offset_x, &rest) && read_number(rest + 1, '\0', o.offset_y, &rest);
    if (!good || std::fabs(o.offset_x) > 10 || std::fabs(o.offset_y) > 10)
        return bad_value("--offset", "X,Y in inches, such as 0.1,-0.05", text);
    return "";
}

static std::string read_dpi(const char *text, pdf_options &o)
{
    char *rest = nullptr;
    long dpi = std::strtol(text, &rest, 10);
    // An overflowing number comes back from strtol as its largest or smallest long, so the range
    // check refuses it as well, and the cast to int below loses nothing.
    if (rest == text || *rest != '\0' || dpi < 10 || dpi > 600)
        return bad_value("--dpi", "a whole number from 10 to 600", text);
    o.dpi = static_cast<int>(dpi);
    return "";
}

static std::string read_paper(const char *text, pdf_options &o)
{
    if (strcasecmp(text, "letter") != 0 && strcasecmp(text, "a4") != 0)
        return bad_value("--paper", "letter or a4", text);
    // Set either way, so that a later "--paper letter" undoes an earlier "--paper a4".
    o.a4 = strcasecmp(text, "a4") == 0;
    return "";
}

// One of our options with its value.
static std::string read_option(const std::string &name, const char *value, pdf_options &o)
{
    if (name == "--paper")
        return read_paper(value, o);
    if (name == "--offset")
        return read_offset(value, o);
    if (name == "--dpi")
        return read_dpi(value, o);
    if (name == "--png")
        o.png_dir = value;
    else if (name == "--each")
        o.each = value;
    return "";
}

// The caller's count, not an empty o.input, tells which place comes next, so an empty argument
// still uses up a place.
static std::string read_positional(const char *arg, pdf_options &o, int &count)
{
    if (count == 0)
        o.input = arg;
    else if (count == 1)
        o.output = arg;
    else
        return std::string("one input and one output only: what is '") + arg + "'?";
    count++;
    return "";
}

// Runs after the last argument because options and names may come in any order: "--take -" and "-
// --take" are refused alike.
static std::string check_whole(const pdf_options &o, int count)
{
    if (count == 0)
        return "no input given";
    if (o.take && o.input == "-")
        return bad_value("--take", "a file", "-");
    if (o.output.empty() && o.png_dir.empty() && o.each.empty())
        return "nothing to make: give OUTPUT.pdf, --png DIR or --each CMD";
    return "";
}

// An option with a value at argv[i], as --name value or --name=value; i moves past its value.
static std::string read_named(int argc, char **argv, int &i, pdf_options &o)
{
    static const char *const names[] = {"--paper", "--offset", "--png", "--dpi", "--each"};
    char problem[256];
    for (const char *name : names) {
        const char *value = nullptr;
        // i is passed by address because the value may be the next argument, which the caller's
        // loop must then not read again.
        enum cli_match m = cli_option_value(argc, argv, &i, name, &value, problem, sizeof problem);
        if (m == CLI_VALUE)
            return read_option(name, value, o);
        if (m == CLI_NO_VALUE)
            return problem;
    }
    cli_unknown_option(problem, sizeof problem, argv[i]);
    return problem;
}

std::string pdf_parse_options(int argc, char **argv, pdf_options &o)
{
    int count = 0;
    bool options_end = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i], error;
        // A lone "-" is the standard input, not an option. After "--" everything is a name, so "--
        // -x.prn" reads the file -x.prn. The test for an empty argument comes before the look at
        // arg[0].
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-')
            error = read_positional(argv[i], o, count);
        else if (arg == "--")
            options_end = true;
        else if (cli_is_help(argv[i]) || arg == "--version") {
            // Answered at once: what follows is not looked at.
            o.help = arg != "--version";
            // Only help or --version leads here, so exactly one of the two is set. Returning here
            // also skips check_whole, which would complain that no input was given.
            o.version = !o.help;
            return "";
        } else if (arg == "--take")
            o.take = true;
        else
            error = read_named(argc, argv, i, o);
        if (!error.empty())
            return error;
    }
    return check_whole(o, count);
}
