// check_layout.cpp — VELDRAN.CFG: the table of its ten positions and its reader.
#include "check_layout.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

const char config_name[] = "VELDRAN.CFG";

// clang-format off
const struct layout_position layout_positions[LAYOUT_VALUES] = {
    {"date_row", &check_layout::date_row}, {"date_col", &check_layout::date_col},
    {"pay_row",  &check_layout::pay_row},  {"pay_col",  &check_layout::pay_col},
    {"num_row",  &check_layout::num_row},  {"num_col",  &check_layout::num_col},
    {"eng_row",  &check_layout::eng_row},  {"eng_col",  &check_layout::eng_col},
    {"memo_row", &check_layout::memo_row}, {"memo_col", &check_layout::memo_col},
};
// clang-format on

// A folder opens as well as a file does and then reads as nothing, and a pipe or a device
// may never answer: only a regular file (or a link to one) is read.
static int regular_or_why(const char *path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return errno;
    return S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

// Scanning stops at the first item that is not a number; the values after it keep what
// they had.
int read_config(struct check_layout *layout)
{
    int why = regular_or_why(config_name);
    if (why != 0)
        return why;
    FILE *finput = fopen(config_name, "rb");
    if (finput == NULL)
        return errno;
    int v[LAYOUT_VALUES] = {};
    int got = fscanf(finput, "%d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                     &v[5], &v[6], &v[7], &v[8], &v[9]);
    fclose(finput);
    for (int i = 0; i < got && i < LAYOUT_VALUES; i++) // -1 stores 65535, as the field holds it
        layout->*layout_positions[i].member = static_cast<uint16_t>(v[i]);
    return 0;
}
