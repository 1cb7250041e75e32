// pdf_options.cpp — reading the command line of veldran-pdf into its options.
#include "pdf_options.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

const char pdf_usage[] =
    "usage: veldran-pdf [options] INPUT [OUTPUT.pdf]\n"
    "Reads what the check writer sends to its printer (INPUT: a file, a named pipe, or - for\n"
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
    "  --help             this text\n"
    "  --version          the version of the program\n"
    "Exit status: 0 all went well, 1 a failure (said on the standard error), 2 a bad command\n"
    "line or an INPUT that --take cannot take, 3 a page whose command failed (kept).\n";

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
    bool good =
        read_number(text, ',', o.offset_x, &rest) && read_number(rest + 1, '\0', o.offset_y, &rest);
    if (!good || std::fabs(o.offset_x) > 10 || std::fabs(o.offset_y) > 10)
        return "--offset wants X,Y in inches, such as 0.1,-0.05";
    return "";
}

static std::string read_dpi(const char *text, pdf_options &o)
{
    char *rest = nullptr;
    long dpi = std::strtol(text, &rest, 10);
    if (rest == text || *rest != '\0' || dpi < 10 || dpi > 600)
        return "--dpi wants a whole number from 10 to 600";
    o.dpi = static_cast<int>(dpi);
    return "";
}

static std::string read_paper(const char *text, pdf_options &o)
{
    if (strcasecmp(text, "letter") != 0 && strcasecmp(text, "a4") != 0)
        return "--paper wants letter or a4";
    o.a4 = strcasecmp(text, "a4") == 0;
    return "";
}

// One of our options with its value.
static std::string read_option(const std::string &name, const char *value, pdf_options &o)
{
    if (*value == '\0')
        return name + " wants a value";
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

static std::string read_positional(const char *arg, pdf_options &o, int &count)
{
    if (count == 0)
        o.input = arg;
    else if (count == 1)
        o.output = arg;
    else
        return std::string("one input and one output only: what is ") + arg + "?";
    count++;
    return "";
}

static std::string check_whole(const pdf_options &o, int count)
{
    if (o.help || o.version)
        return "";
    if (count == 0)
        return "no input given";
    if (o.take && o.input == "-")
        return "--take takes a file, not the standard input";
    if (o.output.empty() && o.png_dir.empty() && o.each.empty())
        return "nothing to make: give OUTPUT.pdf, --png DIR or --each CMD";
    return "";
}

static bool known_option(const std::string &name)
{
    static const char *const names[] = {"--paper", "--offset", "--png", "--dpi", "--each"};
    for (const char *n : names)
        if (name == n)
            return true;
    return false;
}

// An option at argv[i], as --name value or --name=value; i moves past its value.
static std::string read_named(int argc, char **argv, int &i, pdf_options &o)
{
    std::string arg = argv[i];
    size_t equals = arg.find('=');
    std::string name = arg.substr(0, equals);
    if (!known_option(name))
        return "unknown option " + name;
    std::string value;
    if (equals != std::string::npos)
        value = arg.substr(equals + 1);
    else if (i + 1 < argc)
        value = argv[++i];
    return read_option(name, value.c_str(), o);
}

std::string pdf_parse_options(int argc, char **argv, pdf_options &o)
{
    int count = 0;
    bool options_end = false;
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i], error;
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-')
            error = read_positional(argv[i], o, count);
        else if (arg == "--")
            options_end = true;
        else if (arg == "--help" || arg == "-h")
            o.help = true;
        else if (arg == "--version")
            o.version = true;
        else if (arg == "--take")
            o.take = true;
        else
            error = read_named(argc, argv, i, o);
        if (!error.empty())
            return error;
    }
    return check_whole(o, count);
}
