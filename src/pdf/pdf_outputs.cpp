// pdf_outputs.cpp — the outputs of a run. The PDF is written under a temporary name beside
// the output and renamed at the end, so that a failed run leaves an older file untouched.
#include "pdf_outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "pdf_command.h"

// Sends each page to the outputs asked for: the PDF of all pages, a PNG preview and a one-page PDF
// for the user's command. pdf_outputs_open prepares them, pdf_outputs_page runs once per page, and
// pdf_outputs_close finishes the PDF and clears up. A failed write of the PDF or a preview makes
// the page call fail, while a failed command only causes the page to be kept and the run goes on.
// Failing to keep it is remembered and makes the close return false.
static bool fail(const std::string &what)
{
    fprintf(stderr, "veldran-pdf: %s\n", what.c_str());
    return false;
}

static bool fail_errno(const std::string &what, const std::string &path)
{
    return fail(what + " " + path + ": " + strerror(errno));
}

static bool open_document(pdf_outputs &out, const std::string &path)
{
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix); // with its NUL
    int fd = mkstemp(name.data());
    if (fd < 0)
        return fail_errno("cannot write", path);
    // The mask can be read only by setting it, so it is set to 0 and put back at once. With a mask
    // of 022 the file gets mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask); // the mode any new file would get, not mkstemp's 0600
    out.temp_path = name.data();
    FILE *file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        return fail_errno("cannot write", path);
    }
    // Set before the document is opened, so that if this fails pdf_outputs_close still closes the
    // file and removes the temporary one.
    out.has_document = true;
    std::string error = pdf_document_open(out.document, file, out.look);
    return error.empty() || fail("cannot write " + path + ": " + error);
}

static bool make_folder(const std::string &dir)
{
    struct stat st;
    // An existing name is accepted here, but it may belong to a plain file, so stat decides. Only
    // the last folder of the path is made.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
        return fail_errno("cannot make the folder", dir);
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(dir + " is not a folder");
    return true;
}

static bool make_each_dir(pdf_outputs &out)
{
    // An empty TMPDIR counts as unset. mkdtemp writes the final name into the buffer and gives the
    // folder mode 0700.
    const char *tmp = getenv("TMPDIR");
    std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    std::string pattern = base + "/veldran-pdf-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        return fail_errno("cannot make a folder in", base);
    out.each_dir = name.data();
    return true;
}

bool pdf_outputs_open(pdf_outputs &out, const pdf_options &o)
{
    out = pdf_outputs{};
    // Only the address is kept, so the options must outlive the outputs.
    out.o = &o;
    out.look = {pdf_paper_of(o.paper), o.offset_x, o.offset_y};
    // The first failure stops the rest, and the close below undoes what was already set up; with
    // no pages yet, it removes the temporary PDF.
    bool good = (o.output.empty() || open_document(out, o.output)) &&
                (o.png_dir.empty() || make_folder(o.png_dir)) &&
                (o.each.empty() || make_each_dir(out));
    if (!good)
        pdf_outputs_close(out);
    return good;
}

// Starts with a slash, ready to follow a folder: page 7 gives "/page-0007.png". Numbers above 9999
// simply grow longer.
static std::string page_name(int number, const char *extension)
{
    char name[32];
    snprintf(name, sizeof name, "/page-%04d.%s", number, extension);
    return name;
}

// The folder unprinted/ beside the input (in the current folder for the standard input),
// by its full path, so that the user is told where to look.
static std::string kept_folder(const std::string &input)
{
    size_t slash = input.rfind('/');
    std::string dir = input == "-" || slash == std::string::npos ? "." : input.substr(0, slash + 1);
    char *full = realpath(dir.empty() ? "/" : dir.c_str(), nullptr);
    std::string base = full != nullptr ? full : dir;
    free(full);
    return (base == "/" ? "" : base) + "/unprinted";
}

// A name no earlier page took: the time of the run and the page's number.
static std::string kept_name(const pdf_outputs &out, int attempt)
{
    char stamp[32];
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    char name[64];
    // The first try for page 3 ends in "-page-3.pdf", the second in "-page-3-2.pdf".
    if (attempt > 0)
        snprintf(name, sizeof name, "/%s-page-%d-%d.pdf", stamp, out.pages, attempt + 1);
    else
        snprintf(name, sizeof name, "/%s-page-%d.pdf", stamp, out.pages);
    return out.kept_dir + name;
}

// The page of a failed command kept for the user to print later.
static bool keep_page(pdf_outputs &out, const pdf_page &page, const std::string &why)
{
    if (out.kept_dir.empty())
        out.kept_dir = kept_folder(out.o->input);
    std::string path, error;
    bool named = false;
    for (int attempt = 0; !named && attempt < 100; attempt++) {
        path = kept_name(out, attempt);
        // A folder that does not exist yet also makes access fail, so the first name is then
        // taken.
        named = access(path.c_str(), F_OK) != 0;
    }
    if (mkdir(out.kept_dir.c_str(), 0777) != 0 && errno != EEXIST)
        error = "cannot make the folder " + out.kept_dir + ": " + strerror(errno);
    else
        error = named ? pdf_write_pdf(path, page, out.look, "wbx") : "no free name there";
    std::string page_number = "page " + std::to_string(out.pages) + ": ";
    if (!error.empty()) {
        out.lost = true;
        return fail(page_number + why + "; and it could not be kept: " + error);
    }
    out.kept++;
    return fail(page_number + why + "; the page is kept as " + path);
}

// The page's own PDF for the command, removed once the command is done with it.
static bool run_each(pdf_outputs &out, const pdf_page &page)
{
    std::string path = out.each_dir + page_name(out.pages, "pdf");
    std::string error = pdf_write_pdf(path, page, out.look);
    // When the print stream is our standard input, the command gets /dev/null instead of it.
    if (error.empty())
        error = pdf_run_command(out.o->each, path, out.o->input == "-");
    // Must happen for failures too, or the rmdir at the end would find the folder not empty.
    // keep_page draws the page anew and does not need this file.
    unlink(path.c_str());
    if (!error.empty())
        keep_page(out, page, error);
    return true; // the next check may well print
}

bool pdf_outputs_page(pdf_outputs &out, const pdf_page &page)
{
    // Counted first, so pages are numbered from 1 and the preview, the command's PDF and the
    // messages share one number.
    out.pages++;
    if (out.has_document) {
        pdf_document_add(out.document, page, out.look);
        // Catches a full disk during the run; an error in bytes still buffered shows only at the
        // close.
        if (out.document.write_error != 0)
            return fail("cannot write " + out.o->output + ": " +
                        strerror(out.document.write_error));
    }
    if (!out.o->png_dir.empty()) {
        std::string error =
            pdf_write_png(out.o->png_dir + page_name(out.pages, "png"), page, out.look, out.o->dpi);
        if (!error.empty())
            return fail(error);
    }
    return out.o->each.empty() || run_each(out, page);
}

static bool close_document(pdf_outputs &out)
{
    std::string error = pdf_document_close(out.document);
    out.has_document = false;
    // An input without pages is no error: the temporary file goes and an older output stays as it
    // was.
    if (!error.empty() || out.pages == 0) {
        unlink(out.temp_path.c_str());
        return error.empty() || fail("cannot write " + out.o->output + ": " + error);
    }
    // Done only after the file is closed without error. Both names are in one folder, so the
    // rename replaces an older output in a single step.
    if (rename(out.temp_path.c_str(), out.o->output.c_str()) != 0) {
        unlink(out.temp_path.c_str());
        return fail_errno("cannot write", out.o->output);
    }
    out.placed = true;
    return true;
}

bool pdf_outputs_close(pdf_outputs &out)
{
    bool good = !out.lost;
    if (out.has_document)
        good = close_document(out) && good;
    if (!out.each_dir.empty())
        rmdir(out.each_dir.c_str());
    out.each_dir.clear();
    return good;
}
