// pdf_test_support.h — what the PDF bridge's tests share: temporary folders, check jobs
// written with the check writer's own PCL commands, runs of the built program, and the ink
// of a rendered page found pixel by pixel.
#pragma once

#include <string>
#include <vector>

struct temp_folder {
    std::string path;
    temp_folder();
    ~temp_folder();
    std::string file(const std::string &name) const { return path + "/" + name; }
};

std::string read_whole(const std::string &path);
void write_whole(const std::string &path, const std::string &bytes);
bool exists(const std::string &path);

// The fields of one check and where the layout puts them (rows of 1/12 in, columns of 1/10).
struct check_job {
    int date_row, date_col, pay_row, pay_col, num_col, eng_row, eng_col, memo_row, memo_col;
    std::string date, payee, dollars, amount, item;
};

check_job sample_check(void);
// The bytes the check writer sends for the check, ending in ESC E.
std::string job_bytes(const check_job &c);

struct run_result {
    int status; // exit status, or -signal when a signal ended the program
    std::string err;
};

// Runs veldran-pdf with these arguments; stdin_path "" leaves the standard input alone.
run_result run_pdf(const std::vector<std::string> &args, const std::string &stdin_path = "",
                   const std::vector<std::string> &env = {});

// veldran-pdf running beside the test.
struct pdf_process {
    int pid; // -1 when it could not start
    std::string err_path;
};

pdf_process start_pdf(const std::vector<std::string> &args, const std::string &stdin_path = "",
                      const std::vector<std::string> &env = {});
// Waits for it to end, killing it after timeout_seconds (status -9 then).
run_result finish_pdf(const pdf_process &p, int timeout_seconds = 100);

int count_pdf_pages(const std::string &pdf_path);

// A rectangle of ink in inches.
struct ink_box {
    double left, top, right, bottom;
};

// The page's ink as boxes, one per run of text: rows with ink make bands, and within a band
// ink separated by more than a third of an inch makes separate boxes. Top to bottom, then
// left to right.
std::vector<ink_box> find_ink(const std::string &png_path, int dpi);

// Where the placement rule puts a text's ink: its first cell at x, baseline y (inches),
// cells of hmi inches, in the bridge's face at points, each glyph's outline at its cell.
ink_box expected_ink(const std::string &text, double x, double y, double hmi, double points);
