// check_layout.cpp — VELDRAN.CFG: the table of its ten positions and its reader.
#include "check_layout.h"

#include <cstdio>
#include <cstdlib>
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
static bool is_regular(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

[[noreturn]] static void not_configured(void)
{
    printf("\n\n\n\n\n\tYou have not configured the program yet!\n");
    printf("\tPlease do so by following the instructions contained\n");
    printf("\tin the README.VLN file.\n\n");
    exit(0);
}

// Scanning stops at the first item that is not a number; the values after it keep what
// they had. Without a file that can be read there is nothing to print with, so the user
// is sent to the read-me and the run ends before the screen is touched.
int read_config(struct check_layout *layout)
{
    FILE *finput = is_regular(config_name) ? fopen(config_name, "rb") : NULL;
    if (finput == NULL)
        not_configured();
    int v[LAYOUT_VALUES] = {};
    int got = fscanf(finput, "%d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4],
                     &v[5], &v[6], &v[7], &v[8], &v[9]);
    fclose(finput);
    for (int i = 0; i < got && i < LAYOUT_VALUES; i++) // -1 stores 65535, as the field holds it
        layout->*layout_positions[i].member = static_cast<uint16_t>(v[i]);
    return 0;
}
