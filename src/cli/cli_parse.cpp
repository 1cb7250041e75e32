// cli_parse.cpp — one command line read against the program's tables of options: -h,
// --help and --version first, wherever an option may stand; then each option by its row,
// each word by the program, and the modes that the options choose and go with.
#include <csignal>
#include <cstring>

#include "cli.h"

namespace {

// How often each row was given, and where first.
struct seen {
    int count[CLI_TABLES_MAX][CLI_ROWS_MAX];
    int first[CLI_TABLES_MAX][CLI_ROWS_MAX];
};

struct given {
    int at, table;
    size_t row;
};

} // namespace

static size_t rows_of(const struct cli_rows *table)
{
    if (table->rows == nullptr)
        return 0;
    const size_t most = CLI_ROWS_MAX;
    return table->count < most ? table->count : most;
}

static bool is_option(const char *arg) { return arg[0] == '-' && arg[1] != '\0'; }

static bool is_help(const char *arg)
{
    return strcmp(arg, "-h") == 0 || strcmp(arg, "--help") == 0;
}

// The row of arg: "--name", or "--name=value" for an option with a value (*attached then
// points at the value, else it is nullptr).
static bool find_row(const struct cli_line *line, const char *arg, int *table, size_t *row,
                     const char **attached)
{
    for (int t = 0; t < CLI_TABLES_MAX; t++)
        for (size_t r = 0; r < rows_of(&line->tables[t]); r++) {
            const struct cli_option *o = &line->tables[t].rows[r];
            size_t n = strlen(o->name);
            if (strncmp(arg, o->name, n) != 0)
                continue;
            *table = t;
            *row = r;
            *attached = arg[n] == '=' ? arg + n + 1 : nullptr;
            if (arg[n] == '\0' || (arg[n] == '=' && o->value != CLI_FLAG))
                return true;
        }
    return false;
}

// The first -h, --help or --version where an option may stand: not an option's value, not
// after "--". nullptr when there is none.
static const char *asked(const struct cli_line *line, int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i], *attached = nullptr;
        if (strcmp(arg, "--") == 0)
            return nullptr;
        if (is_help(arg) || strcmp(arg, "--version") == 0)
            return arg;
        int t = 0;
        size_t r = 0;
        if (is_option(arg) && find_row(line, arg, &t, &r, &attached) && attached == nullptr &&
            line->tables[t].rows[r].value != CLI_FLAG)
            i++; // its value, whatever it looks like
    }
    return nullptr;
}

// The option at argv[*i] by its row; *i moves past the value it takes.
static bool take_option(const struct cli_line *line, int argc, char **argv, int *i, struct seen *s,
                        char *problem, size_t size)
{
    const char *arg = argv[*i], *value = nullptr;
    int t = 0, at = *i;
    size_t r = 0;
    if (!find_row(line, arg, &t, &r, &value)) {
        snprintf(problem, size, "unknown option '%s'", arg);
        return false;
    }
    const struct cli_option *o = &line->tables[t].rows[r];
    if (o->value != CLI_FLAG && value == nullptr && *i + 1 < argc)
        value = argv[++*i];
    if (o->value != CLI_FLAG && (value == nullptr || (*value == '\0' && o->value == CLI_VALUE))) {
        snprintf(problem, size, "option '%s' needs a value", o->name);
        return false;
    }
    if (s->count[t][r] > 0 && !o->repeats) {
        snprintf(problem, size, "option '%s' given twice", o->name);
        return false;
    }
    if (s->count[t][r]++ == 0)
        s->first[t][r] = at;
    return o->take(line->tables[t].into, o->name, value, problem, size);
}

static bool take_word(const struct cli_line *line, int *words, const char *word, char *problem,
                      size_t size)
{
    if (*words >= line->words_max || line->take_word == nullptr) {
        snprintf(problem, size, "unexpected argument '%s'", word);
        return false;
    }
    return line->take_word(line->words_into, (*words)++, word, problem, size);
}

// The rows given, in the order of the command line; their number.
static int in_order(const struct cli_line *line, const struct seen *s,
                    struct given list[CLI_TABLES_MAX * CLI_ROWS_MAX])
{
    int n = 0;
    for (int t = 0; t < CLI_TABLES_MAX; t++)
        for (size_t r = 0; r < rows_of(&line->tables[t]); r++) {
            if (s->count[t][r] == 0)
                continue;
            int k = n++;
            for (; k > 0 && list[k - 1].at > s->first[t][r]; k--)
                list[k] = list[k - 1];
            list[k] = given{s->first[t][r], t, r};
        }
    return n;
}

// "option '--x' goes with A, B or C", the modes by their names.
static void goes_with(const struct cli_line *line, const char *name, unsigned modes, char *problem,
                      size_t size)
{
    int n = snprintf(problem, size, "option '%s' goes with", name);
    int named = 0, total = 0;
    for (int m = 0; m < CLI_MODES_MAX; m++)
        total += (modes >> m & 1U) != 0 && line->modes[m] != nullptr;
    for (int m = 0; m < CLI_MODES_MAX && n >= 0 && static_cast<size_t>(n) < size; m++) {
        if ((modes >> m & 1U) == 0 || line->modes[m] == nullptr)
            continue;
        const char *join = named == 0 ? " " : named == total - 1 ? " or " : ", ";
        n += snprintf(problem + n, size - static_cast<size_t>(n), "%s%s", join, line->modes[m]);
        named++;
    }
}

// The mode that the options choose (two that choose two are refused), and every option
// given goes with it.
static bool modes_right(const struct cli_line *line, const struct seen *s, unsigned *mode,
                        char *problem, size_t size)
{
    struct given list[CLI_TABLES_MAX * CLI_ROWS_MAX];
    int n = in_order(line, s, list);
    const char *chooser = nullptr;
    *mode = 0;
    for (int k = 0; k < n; k++) {
        const struct cli_option *o = &line->tables[list[k].table].rows[list[k].row];
        if (o->chooses == 0 || o->chooses == *mode)
            continue;
        if (*mode != 0) {
            snprintf(problem, size, "option '%s' does not go with '%s'", o->name, chooser);
            return false;
        }
        *mode = o->chooses;
        chooser = o->name;
    }
    if (*mode == 0)
        *mode = line->default_mode;
    for (int k = 0; k < n; k++) {
        const struct cli_option *o = &line->tables[list[k].table].rows[list[k].row];
        if (o->modes != 0 && (o->modes & *mode) == 0) {
            goes_with(line, o->name, o->modes, problem, size);
            return false;
        }
    }
    return true;
}

static bool read_line(const struct cli_line *line, int argc, char **argv, char *problem,
                      size_t size)
{
    struct seen s {};
    int words = 0;
    bool ended = false;
    for (int i = 1; i < argc; i++) {
        if (!ended && strcmp(argv[i], "--") == 0) {
            ended = true;
            continue;
        }
        bool right = !ended && is_option(argv[i])
                         ? take_option(line, argc, argv, &i, &s, problem, size)
                         : take_word(line, &words, argv[i], problem, size);
        if (!right)
            return false;
    }
    unsigned mode = 0;
    if (!modes_right(line, &s, &mode, problem, size))
        return false;
    return line->whole == nullptr || line->whole(line->whole_into, mode, problem, size);
}

int cli_parse(const struct cli_line *line, int argc, char **argv, FILE *out, FILE *err)
{
    // A write past a file size limit fails with EFBIG, as on a full disk, and the record is
    // taken back whole; the signal's default would end the run inside it.
    signal(SIGXFSZ, SIG_IGN);
    const char *answer = asked(line, argc, argv);
    if (answer != nullptr) {
        bool version = strcmp(answer, "--version") == 0;
        int status = (version ? cli_version : cli_help)(out, line->program);
        return status == 0 ? 0 : line->unwritten;
    }
    char problem[512];
    if (!read_line(line, argc, argv, problem, sizeof problem))
        return cli_refuse(err, line->program, problem);
    return CLI_RUN;
}
