// statement_read.cpp — a statement file read whole and handed to the reader of its form:
// OFX and QFX to libofx's reader, anything else to the CSV reader. The readers file each
// line through bank_statements.cpp, below this file, and never call back into it.
#include "statement_read.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "bank_csv.h"
#include "bank_ofx.h"

// A statement is no bigger than this; a bigger file is not one.
constexpr size_t largest_statement = size_t{64} << 20;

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
    bool read = bank_ofx_read(path.c_str(), name, all, err);
    unlink(path.c_str());
    return read;
}

bool statement_read(const char *path, const struct bank_columns *columns, FILE *in,
                    struct statements *all, FILE *err)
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
    all->files.push_back(statement_file{name, {}, {}});
    if (!looks_like_ofx(data))
        return bank_csv_read(data.data(), data.size(), name, columns, all, err);
    struct stat st {};
    if (!standard_input && stat(path, &st) == 0 && S_ISREG(st.st_mode))
        return bank_ofx_read(path, name, all, err);
    return ofx_from_copy(data, name, all, err);
}
