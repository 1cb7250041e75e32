// console_colours.cpp — how the terminal shows colours, learnt without starting a child:
// how many (COLORTERM first, then the max_colors number of TERM's compiled terminfo entry)
// and whether it erases in the current background colour (the entry's back_color_erase
// flag). The entry is read straight from the database in the places and the order the
// terminfo library uses.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "console_traits.h"

enum {
    LEGACY_MAGIC = 0432,    // numbers of 16 bits
    EXTENDED_MAGIC = 01036, // numbers of 32 bits
    HEADER_SIZE = 12,
    MAX_COLORS = 13,       // the index of max_colors among the numbers
    BACK_COLOR_ERASE = 28, // the index of back_color_erase among the flags
    ENTRY_LIMIT = 32768,
};

static int little16(const unsigned char *p) { return static_cast<short>(p[0] | p[1] << 8); }

static int little32(const unsigned char *p)
{
    return static_cast<int>(static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8 |
                            static_cast<unsigned>(p[2]) << 16 | static_cast<unsigned>(p[3]) << 24);
}

// Where the parts of a compiled entry start; false for a file that is no entry.
struct entry_layout {
    size_t flags, numbers, width; // offsets of the flags and of the numbers, a number's bytes
    int flag_count, number_count;
};

static bool read_layout(const unsigned char *entry, size_t size, entry_layout *layout)
{
    if (size < HEADER_SIZE)
        return false;
    int magic = little16(entry);
    if (magic != LEGACY_MAGIC && magic != EXTENDED_MAGIC)
        return false;
    int names = little16(entry + 2);
    layout->flag_count = little16(entry + 4);
    layout->number_count = little16(entry + 6);
    if (names < 0 || layout->flag_count < 0 || layout->number_count < 0)
        return false;
    layout->flags = HEADER_SIZE + static_cast<size_t>(names);
    layout->numbers = layout->flags + static_cast<size_t>(layout->flag_count);
    layout->numbers += layout->numbers % 2; // the numbers start on an even byte
    layout->width = magic == EXTENDED_MAGIC ? 4 : 2;
    return true;
}

// The colours of one compiled entry; -1 for a file that is no entry or has no colours.
static int entry_colours(const std::vector<unsigned char> &entry)
{
    entry_layout layout;
    if (!read_layout(entry.data(), entry.size(), &layout) || layout.number_count <= MAX_COLORS)
        return -1;
    size_t at = layout.numbers + MAX_COLORS * layout.width;
    if (at + layout.width > entry.size())
        return -1;
    int colours = layout.width == 4 ? little32(&entry[at]) : little16(&entry[at]);
    return colours > 0 ? colours : -1; // -1 absent, -2 cancelled
}

static bool entry_flag(const std::vector<unsigned char> &entry, int index)
{
    entry_layout layout;
    if (!read_layout(entry.data(), entry.size(), &layout) || layout.flag_count <= index)
        return false;
    size_t at = layout.flags + static_cast<size_t>(index);
    return at < entry.size() && entry[at] == 1;
}

// The entry in a file; empty when there is none.
static std::vector<unsigned char> file_entry(const std::string &path)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return {};
    std::vector<unsigned char> entry(ENTRY_LIMIT);
    entry.resize(fread(entry.data(), 1, entry.size(), file));
    fclose(file);
    return entry;
}

// An entry lives under its first letter, or (on some systems) that letter's hex code.
static bool folder_entry(const std::string &folder, const char *term,
                         std::vector<unsigned char> *entry)
{
    char hex[3];
    snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    for (const std::string &sub : {std::string(1, term[0]), std::string(hex)}) {
        *entry = file_entry(folder + "/" + sub + "/" + term);
        if (!entry->empty())
            return true;
    }
    return false;
}

// TERM's compiled entry from the first place that has one; empty when none has.
static std::vector<unsigned char> terminfo_entry(const char *term)
{
    std::vector<unsigned char> entry;
    if (term == nullptr || term[0] == '\0' || strchr(term, '/') != nullptr || term[0] == '.')
        return entry;
    std::string places;
    if (const char *own = getenv("TERMINFO"))
        places = std::string(own) + ":";
    if (const char *home = getenv("HOME"))
        places += std::string(home) + "/.terminfo:";
    if (const char *dirs = getenv("TERMINFO_DIRS"))
        places += std::string(dirs) + ":";
    places += "/etc/terminfo:/lib/terminfo:/usr/share/terminfo";
    size_t from = 0;
    while (from <= places.size()) {
        size_t to = places.find(':', from);
        if (to == std::string::npos)
            to = places.size();
        std::string folder = places.substr(from, to - from);
        if (folder.empty())
            folder = "/usr/share/terminfo"; // an empty element names the system's own
        if (folder_entry(folder, term, &entry))
            return entry;
        from = to + 1;
    }
    return entry;
}

struct terminal_traits tty_terminal_traits(void)
{
    std::vector<unsigned char> entry = terminfo_entry(getenv("TERM"));
    struct terminal_traits traits {
        entry_colours(entry), entry_flag(entry, BACK_COLOR_ERASE)
    };
    const char *colorterm = getenv("COLORTERM");
    if (colorterm != nullptr &&
        (strcmp(colorterm, "truecolor") == 0 || strcmp(colorterm, "24bit") == 0))
        traits.colours = 1 << 24;
    return traits;
}
