// check_stock.cpp — VELDRAN.STK: its settings read a line at a time, each fault told with
// its line, and the papers a sheet may be.
#include "check_stock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Turns a text file of sheet, stub and paper settings into a check_stock, and answers where each
// place starts and which paper a job is printed on. read_stock sets the defaults, opens the file
// and runs read_lines, where read_setting splits each line into words and hands them to the reader
// its first word names. They share one stock_reading, whose line number fault puts into its
// message. The first fault ends the reading and brings the defaults back. The fit on the paper is
// tested after the last line, so the settings may stand in any order.
const char stock_name[] = "VELDRAN.STK";

// fgets keeps a byte for the NUL, so 202 bytes hold 200 characters and the line feed.
enum { LINE_SIZE = 202, WORDS_MAX = 5, NUMBER_MAX = 9999 };

// clang-format off
static const struct { const char *name; int rows, pcl; } papers[] = {
    {"",       0,   0},
    {"letter", 126, 2},  // row 0 is half an inch down: 10.5 in of rows
    {"a4",     134, 26}, // 297 mm is 11.69 in
    {"legal",  162, 3},
};
// In the order of stub_field, since read_stub casts the index of the matching name straight to
// that enum.
static const char *const field_names[] = {"number", "date", "payee", "amount", "words", "memo",
                                          "balance"};
// clang-format on

const char *stock_paper_name(enum stock_paper paper) { return papers[paper].name; }
int stock_paper_rows(enum stock_paper paper) { return papers[paper].rows; }
int stock_paper_pcl(enum stock_paper paper) { return papers[paper].pcl; }

enum stock_paper stock_paper_of(const char *name)
{
    for (int p = STOCK_PAPER_LETTER; p <= STOCK_PAPER_LEGAL; p++)
        if (strcmp(name, papers[p].name) == 0)
            return static_cast<enum stock_paper>(p);
    return STOCK_PAPER_NONE;
}

int stock_paper_choose(const struct check_stock *stock, int asked, char *problem, size_t size)
{
    // The asked number goes back unchecked here, so a -1 from this line leaves problem untouched.
    if (stock->paper == STOCK_PAPER_NONE)
        return asked;
    // The enum counts letter from 1 and --paper from 0: an a4 stock gives 1, so asked 0 is refused
    // while 1 or -1 returns 1.
    int own = static_cast<int>(stock->paper) - STOCK_PAPER_LETTER;
    if (asked >= 0 && asked != own) {
        auto named = static_cast<enum stock_paper>(asked + STOCK_PAPER_LETTER);
        snprintf(problem, size, "--paper %s: %s is for %s paper",
                 asked <= 2 ? stock_paper_name(named) : "?", stock_name,
                 stock_paper_name(stock->paper));
        return -1;
    }
    return own;
}

// With first 6 and pitch 42, place 3 begins at row 6 + 2 * 42 = 90. The largest values the reader
// accepts give 9999 + 3 * 9999 = 39996, which still fits 16 bits.
uint16_t stock_place_row(const struct check_stock *stock, int place)
{
    return static_cast<uint16_t>(stock->first + (place - 1) * stock->pitch);
}

// The file being read: where the fault goes, and the line that settings came from.
struct stock_reading {
    struct check_stock *stock;
    char *problem;
    size_t size;
    int line;
    int sheet_line, paper_line;
    int stub_line[STOCK_STUBS_MAX];
};

// Returns false in every case, so that a reader can report and fail in one statement.
static bool fault(struct stock_reading *r, const char *what, const char *word = "")
{
    snprintf(r->problem, r->size, "%s:%d: %s%s", stock_name, r->line, what, word);
    return false;
}

// A count of rows or columns: figures only, at most NUMBER_MAX.
static bool number_read(const char *word, int low, uint16_t *to)
{
    size_t n = strspn(word, "0123456789");
    // The limit of four figures is tested before the sum is built, so value cannot overflow;
    // leading zeros count too, so "0042" is 42 but "00042" is refused. The target is written only
    // on success.
    if (n == 0 || word[n] != '\0' || n > 4)
        return false;
    int value = 0;
    for (size_t i = 0; i < n; i++)
        value = value * 10 + (word[i] - '0');
    if (value < low || value > NUMBER_MAX)
        return false;
    *to = static_cast<uint16_t>(value);
    return true;
}

static bool read_sheet(struct stock_reading *r, char **w, int n)
{
    // Lines count from 1, so 0 means that no sheet has been read yet.
    if (r->sheet_line != 0)
        return fault(r, "sheet is given twice");
    if (n < 3 || n > 4)
        return fault(r, "sheet needs PLACES PITCH [FIRST]");
    uint16_t places = 0;
    if (!number_read(w[1], 1, &places) || places > STOCK_PLACES_MAX)
        return fault(r, "PLACES must be 1 to 4, not ", w[1]);
    struct check_stock *s = r->stock;
    if (!number_read(w[2], 1, &s->pitch))
        return fault(r, "PITCH must be 1 to 9999 rows, not ", w[2]);
    if (n == 4 && !number_read(w[3], 0, &s->first))
        return fault(r, "FIRST must be 0 to 9999 rows, not ", w[3]);
    s->places = places;
    r->sheet_line = r->line;
    return true;
}

static bool read_stub(struct stock_reading *r, char **w, int n)
{
    if (n != 4)
        return fault(r, "stub needs FIELD ROW COL");
    struct check_stock *s = r->stock;
    if (s->stubs == STOCK_STUBS_MAX)
        return fault(r, "more than 32 stubs");
    // The entry is filled in place but counts only once stubs is raised at the end, and stub_line
    // takes the same index so that fits_paper can name the stub's line.
    struct stock_stub *stub = &s->stub[s->stubs];
    size_t f = 0;
    while (f < sizeof field_names / sizeof *field_names && strcmp(w[1], field_names[f]) != 0)
        f++;
    if (f == sizeof field_names / sizeof *field_names)
        return fault(r, "FIELD must be number, date, payee, amount, words, memo or balance, not ",
                     w[1]);
    stub->field = static_cast<enum stub_field>(f);
    if (!number_read(w[2], 0, &stub->row))
        return fault(r, "ROW must be 0 to 9999, not ", w[2]);
    if (!number_read(w[3], 0, &stub->col))
        return fault(r, "COL must be 0 to 9999, not ", w[3]);
    r->stub_line[s->stubs++] = r->line;
    return true;
}

static bool read_paper(struct stock_reading *r, char **w, int n)
{
    if (r->paper_line != 0)
        return fault(r, "paper is given twice");
    // A wrong count of words becomes no paper, and so gets the same message as an unknown name.
    enum stock_paper paper = n == 2 ? stock_paper_of(w[1]) : STOCK_PAPER_NONE;
    if (paper == STOCK_PAPER_NONE)
        return fault(r, "paper needs letter, a4 or legal");
    r->stock->paper = paper;
    r->paper_line = r->line;
    return true;
}

// One line: its comment cut off, its words apart, its setting read.
static bool read_setting(struct stock_reading *r, char *line)
{
    line[strcspn(line, "#\r\n")] = '\0';
    char *w[WORDS_MAX + 1] = {};
    int n = 0;
    // Words past the sixth are dropped, yet n then stands at 6, more than any setting takes, so
    // the line still fails its count.
    for (char *save = nullptr, *word = strtok_r(line, " \t", &save); word != nullptr;
         word = strtok_r(nullptr, " \t", &save))
        if (n <= WORDS_MAX)
            w[n++] = word;
    if (n == 0)
        return true;
    if (strcmp(w[0], "sheet") == 0)
        return read_sheet(r, w, n);
    if (strcmp(w[0], "stub") == 0)
        return read_stub(r, w, n);
    if (strcmp(w[0], "paper") == 0)
        return read_paper(r, w, n);
    return fault(r, "unknown setting ", w[0]);
}

// With a paper given, every place and stub begins on it.
static bool fits_paper(struct stock_reading *r)
{
    const struct check_stock *s = r->stock;
    int rows = stock_paper_rows(s->paper);
    if (s->paper == STOCK_PAPER_NONE)
        return true;
    char what[80];
    // The fault must name the sheet's line, not the last one read. Without a sheet line the
    // default place begins at row 0, which fits each paper. Testing the last place is enough
    // because the pitch is at least 1: on letter, pitch 42 from row 0 puts place 3 at 84, but
    // place 4 at 126 is off.
    r->line = r->sheet_line;
    if (stock_place_row(s, s->places) >= rows) {
        snprintf(what, sizeof what, "place %d begins at row %d, off the %s paper's %d rows",
                 s->places, stock_place_row(s, s->places), stock_paper_name(s->paper), rows);
        return fault(r, what);
    }
    for (int i = 0; i < s->stubs; i++)
        if (s->stub[i].row >= rows) {
            snprintf(what, sizeof what, "a stub at row %d is off the %s paper's %d rows",
                     s->stub[i].row, stock_paper_name(s->paper), rows);
            r->line = r->stub_line[i];
            return fault(r, what);
        }
    return true;
}

static bool read_lines(struct stock_reading *r, FILE *in)
{
    char line[LINE_SIZE];
    while (fgets(line, sizeof line, in) != nullptr) {
        r->line++;
        // A full buffer without a line feed at its end means the line goes on; read further, its
        // rest would pass for a setting of its own. A CR counts among the 200.
        if (strlen(line) == sizeof line - 1 && line[sizeof line - 2] != '\n')
            return fault(r, "the line is longer than 200 characters");
        if (!read_setting(r, line))
            return false;
    }
    // fgets returns null at the end of the file and on an error alike; only ferror tells them
    // apart.
    if (ferror(in))
        return fault(r, strerror(errno));
    return fits_paper(r);
}

// A folder opens as well as a file does and a pipe or a device may never answer: only a
// regular file (or a link to one) is read.
static FILE *open_regular(const char *path, int *why)
{
    // Asked before the open, because opening a pipe for reading can block until a writer comes.
    struct stat st;
    if (stat(path, &st) != 0) {
        *why = errno;
        return nullptr;
    }
    if (!S_ISREG(st.st_mode)) {
        *why = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return nullptr;
    }
    FILE *in = fopen(path, "rb");
    *why = in == nullptr ? errno : 0;
    return in;
}

bool read_stock(const char *path, struct check_stock *stock, char *problem, size_t size)
{
    *stock = check_stock{false, 1, 1, 0, 0, {}, STOCK_PAPER_NONE};
    struct stock_reading r = {stock, problem, size, 0, 0, 0, {}};
    int why = 0;
    FILE *in = open_regular(path, &why);
    // A link whose target is gone also ends here, and counts as no file.
    if (why == ENOENT)
        return true;
    if (in == nullptr) {
        snprintf(problem, size, "%s: %s", stock_name, strerror(why));
        return false;
    }
    stock->given = true;
    bool read = read_lines(&r, in);
    fclose(in);
    // Settings read before the fault are dropped, given among them, so half a stock is not left
    // behind.
    if (!read)
        *stock = check_stock{false, 1, 1, 0, 0, {}, STOCK_PAPER_NONE};
    return read;
}
