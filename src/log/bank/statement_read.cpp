// statement_read.cpp — a statement file read whole and handed to the reader of its form:
// OFX and QFX to libofx's reader, anything else to the CSV reader. UTF-16 (known by its
// byte-order mark) is made UTF-8 first, and a line too long to be a statement's is refused
// before either reader sees it. The readers file each line through bank_statements.cpp,
// below this file, and never call back into it.
#include "statement_read.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include <iconv.h>

#include <sys/stat.h>
#include <unistd.h>

#include "bank_csv.h"
#include "bank_ofx.h"

// A statement is no bigger than this; a bigger file is not one.
constexpr size_t largest_statement = size_t{64} << 20;
// A line longer than this is no statement's.
constexpr size_t longest_line = size_t{1} << 20;

static bool read_whole(FILE *f, std::string *data)
{
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) {
        data->append(buffer, n);
        if (data->size() > largest_statement)
            return false;
    }
    return ferror(f) == 0;
}

static bool looks_like_ofx(const std::string &data)
{
    std::string head = data.substr(0, 4096);
    for (char &c : head)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return head.find("OFXHEADER") != std::string::npos || head.find("<OFX>") != std::string::npos;
}

// The line of data longer than longest_line, or 0.
static long long_line(const std::string &data)
{
    long line = 1;
    for (size_t at = 0; at < data.size(); line++) {
        const void *end = memchr(data.data() + at, '\n', data.size() - at);
        size_t n = end != nullptr
                       ? static_cast<size_t>(static_cast<const char *>(end) - data.data()) - at
                       : data.size() - at;
        if (n > longest_line)
            return line;
        at += n + 1;
    }
    return 0;
}

// UTF-16 with its byte-order mark made UTF-8, and an XML declaration's charset with it;
// false when it is not UTF-16 that can be read.
static bool from_utf16(std::string *data)
{
    iconv_t to_utf8 = iconv_open("UTF-8", "UTF-16");
    if (to_utf8 == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string out(data->size() * 2 + 16, '\0');
    char *in = data->data(), *at = out.data();
    size_t left = data->size(), room = out.size();
    bool read = iconv(to_utf8, &in, &left, &at, &room) != static_cast<size_t>(-1) && left == 0;
    iconv_close(to_utf8);
    out.resize(out.size() - room);
    if (out.rfind("\xEF\xBB\xBF", 0) == 0)
        out.erase(0, 3);
    for (const char *form : {"encoding=\"UTF-16\"", "encoding=\"utf-16\""}) {
        size_t named = out.substr(0, 200).find(form);
        if (named != std::string::npos)
            out.replace(named, strlen(form), "encoding=\"UTF-8\"");
    }
    *data = out;
    return read;
}

static bool utf16(const std::string &data)
{
    return data.size() >= 2 &&
           (data.compare(0, 2, "\xFF\xFE") == 0 || data.compare(0, 2, "\xFE\xFF") == 0);
}

// The OFX reader takes only a named regular file: anything else is copied to one first.
static bool ofx_from_copy(const std::string &data, const char *name, struct statements *all,
                          FILE *err)
{
    const char *folder = getenv("TMPDIR");
    std::string path = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/tmp") +
                       "/veldran-log-XXXXXX";
    int fd = mkstemp(path.data());
    bool copied =
        fd >= 0 && write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
    if (fd >= 0)
        copied = close(fd) == 0 && copied;
    if (!copied) {
        fprintf(err, "veldran-log: %s: cannot copy it to a temporary file: %s\n", name,
                strerror(errno));
        if (fd >= 0)
            unlink(path.c_str());
        return false;
    }
    bool read = bank_ofx_read(path.c_str(), data.data(), data.size(), name, all, err);
    unlink(path.c_str());
    return read;
}

bool statement_read(const char *path, const struct bank_columns *columns, enum date_order order,
                    FILE *in, struct statements *all, FILE *err)
{
    bool standard_input = strcmp(path, "-") == 0;
    const char *name = standard_input ? "standard input" : path;
    FILE *f = standard_input ? in : fopen(path, "rb");
    if (f == nullptr) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", path, strerror(errno));
        return false;
    }
    std::string data;
    bool whole = read_whole(f, &data);
    int why = errno;
    if (!standard_input)
        fclose(f);
    if (!whole) {
        fprintf(err, "veldran-log: cannot read %s: %s\n", name,
                data.size() > largest_statement ? "too big for a statement" : strerror(why));
        return false;
    }
    bool converted = utf16(data);
    if (converted && !from_utf16(&data)) {
        fprintf(err, "veldran-log: %s: UTF-16 that cannot be read as such\n", name);
        return false;
    }
    long line = long_line(data);
    if (line > 0) {
        fprintf(err, "veldran-log: %s:%ld: a line longer than 1 MiB\n", name, line);
        return false;
    }
    all->files.push_back(statement_file{name, {}, {}});
    if (!looks_like_ofx(data))
        return bank_csv_read(data.data(), data.size(), name, columns, order, all, err);
    struct stat st {};
    if (!converted && !standard_input && stat(path, &st) == 0 && S_ISREG(st.st_mode))
        return bank_ofx_read(path, data.data(), data.size(), name, all, err);
    return ofx_from_copy(data, name, all, err);
}
