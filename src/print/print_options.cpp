// print_options.cpp — the printer options on the command line and VELDRAN_PRINTER.
#include "print_options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli.h"

// Holds a run's print settings: print_settings_init fills in the defaults and the environment's
// destination, then set_value, reached through the option rows, overwrites single fields from the
// command line. Initialising must therefore come first, or it would wipe what the options set.
const char print_options_usage[] =
    "  --printer DEST          print through the print service: a queue (lpstat -e lists\n"
    "                          them) or an ipp:// or ipps:// printer address; the default is\n"
    "                          $VELDRAN_PRINTER, else the file PRN in the current folder\n"
    "  --printer-format F      pcl (the job's bytes unchanged) or pdf; the default is what\n"
    "                          the destination takes\n"
    "  --printer-timeout S     give up on a job not printed within S seconds (5 to 3600,\n"
    "                          default 120)\n"
    "  --paper P               letter, a4 or legal: the paper of a PDF page and of the\n"
    "                          print service (default letter, or the stock file's)\n";

static void copy_text(char *to, size_t size, const char *from) { snprintf(to, size, "%s", from); }

void print_settings_init(struct print_settings *s)
{
    // Zeroing also leaves the destination empty, the paper at letter (the enum's 0) and
    // paper_given false.
    memset(s, 0, sizeof *s);
    s->format = PRINT_FORMAT_ASK;
    s->timeout_s = PRINT_TIMEOUT_DEFAULT;
    const char *dest = getenv("VELDRAN_PRINTER");
    if (dest != nullptr)
        copy_text(s->dest, sizeof s->dest, dest);
}

// One setter serves the whole table and branches on the option's name. A bad value leaves the
// settings as they were.
static bool set_value(void *into, const char *name, const char *value, char *error, size_t size)
{
    struct print_settings *s = static_cast<struct print_settings *>(into);
    if (strcmp(name, "--printer") == 0) {
        // The size counts the terminating null, so 1023 characters is the longest that fits uncut.
        if (strlen(value) >= sizeof s->dest)
            return cli_bad_value(error, size, name,
                                 "a queue or a printer address of under 1024 bytes", value);
        copy_text(s->dest, sizeof s->dest, value);
    } else if (strcmp(name, "--printer-format") == 0) {
        if (strcmp(value, "pcl") != 0 && strcmp(value, "pdf") != 0)
            return cli_bad_value(error, size, name, "pcl or pdf", value);
        // Only pcl and pdf get this far, so the second letter tells them apart.
        s->format = value[1] == 'c' ? PRINT_FORMAT_PCL : PRINT_FORMAT_PDF;
    } else if (strcmp(name, "--printer-timeout") == 0) {
        char *end = nullptr;
        long t = strtol(value, &end, 10);
        // An empty value parses as 0 and falls below the minimum; 60s stops at the s; a number too
        // big for long is clamped by strtol and exceeds the maximum.
        if (*end != '\0' || t < PRINT_TIMEOUT_MIN || t > PRINT_TIMEOUT_MAX) {
            char what[64];
            snprintf(what, sizeof what, "%d to %d seconds", PRINT_TIMEOUT_MIN, PRINT_TIMEOUT_MAX);
            return cli_bad_value(error, size, name, what, value);
        }
        s->timeout_s = static_cast<int>(t);
    } else {
        // The order must match enum print_paper, as the index is cast to it: a4 is found at 1,
        // PRINT_PAPER_A4.
        static const char *const names[] = {"letter", "a4", "legal"};
        int p = 0;
        while (p < 3 && strcmp(value, names[p]) != 0)
            p++;
        if (p == 3)
            return cli_bad_value(error, size, name, "letter, a4 or legal", value);
        s->paper = static_cast<enum print_paper>(p);
        // Tells an explicit letter from the default, which has the same value.
        s->paper_given = true;
    }
    return true;
}

// A new row needs its own branch in set_value, whose last else takes any other name as --paper.
static const struct cli_option rows[PRINT_OPTION_ROWS] = {
    {"--printer", CLI_VALUE, set_value, false, 0, 0},
    {"--printer-format", CLI_VALUE, set_value, false, 0, 0},
    {"--printer-timeout", CLI_VALUE, set_value, false, 0, 0},
    {"--paper", CLI_VALUE, set_value, false, 0, 0},
};
const struct cli_option *const print_option_rows = rows;
