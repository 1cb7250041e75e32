// check_start.cpp — the start of a run: the printer layout (check_layout.h), the screen,
// today's date and month name, and the return address from RETURN.ADR or the first-use
// prompt.
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "check_keys.h"
#include "check_number.h"
#include "check_printer.h"
#include "check_screen.h"
#include "check_sheet.h"
#include "check_start.h"

struct check_layout printer_layout;

struct date d;
char month_word[7];
struct addr ret_address;

enum { ADDRESS_LIMIT = 40 };

static const char address_name[] = "RETURN.ADR";

// A folder opens as well as a file does and then reads as nothing, and a pipe or a device
// may never answer: only a regular file (or a link to one) is read as the address.
static bool is_regular(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// Without a layout there is nothing to print with, so the user is sent to the read-me and
// the run ends before the screen is touched.
[[noreturn]] static void not_configured(void)
{
    printf("\n\n\n\n\n\tYou have not configured the program yet!\n");
    printf("\tPlease do so by following the instructions contained\n");
    printf("\tin the README.VLN file.\n\n");
    exit(0);
}

void start_up(void)
{
    if (read_config(&printer_layout) != 0)
        not_configured();
    start_stock();
    start_printer();
    first_number_learn(&first_number, "CHECK.LOG");
    whole_window();
    textcolor(LIGHT_GREY);
    textbackground(BLUE);
    clrscr();
    learn_today();
    title();
    get_address();
    draw_check();
}

void learn_today(void)
{
    getdate(&d);
    convert_month(d.da_mon);
}

int convert_month(int month)
{
    static const char *const names[12] = {"Jan.", "Feb.", "March", "April", "May",  "June",
                                          "July", "Aug.", "Sept.", "Oct.",  "Nov.", "Dec."};
    if (month >= 1 && month <= 12)
        snprintf(month_word, sizeof month_word, "%s", names[month - 1]);
    return 0;
}

// One line of the address. A line longer than the limit leaves its rest for the next
// read, so a long line spills into the next address line; at the end of the stream the
// line keeps what it had.
static bool read_address_line(char *line, FILE *from)
{
    return fgets(line, ADDRESS_LIMIT, from) != NULL;
}

// A file that could not be written whole is removed again: a broken address would be
// read on every later run and never asked for again.
static bool write_address(void)
{
    FILE *out = dos_fopen(address_name, "w");
    if (out == NULL)
        return false;
    bool written = fputs(ret_address.line1, out) >= 0;
    written = fputs(ret_address.line2, out) >= 0 && written;
    written = fputs(ret_address.line3, out) >= 0 && written;
    if (fclose(out) == 0 && written)
        return true;
    remove(address_name);
    return false;
}

// The first-use prompt: a red panel with a black box in which the three lines are typed
// with the system's own line input.
static void ask_address(void)
{
    static char win_buffer[4096];
    gettext(10, 10, 70, 15, win_buffer);
    window(10, 10, 70, 15);
    textbackground(RED);
    textcolor(WHITE);
    clrscr();
    gotoxy(5, 2);
    cprintf("Please enter your name and address on three lines.");
    window(20, 12, 60, 14);
    textbackground(BLACK);
    clrscr();
    char *const lines[3] = {ret_address.line1, ret_address.line2, ret_address.line3};
    for (int k = 1; k <= 3; k++) {
        gotoxy(1, k);
        read_address_line(lines[k - 1], stdin);
    }
    // Created only once the lines are typed, so that a run that ends halfway leaves no
    // empty address behind (it would never be asked for again); saved before the key
    // wait, so that the panel can tell when it failed.
    bool saved = write_address();
    window(10, 10, 70, 15);
    if (!saved) {
        gotoxy(2, 1);
        textbackground(RED);
        textcolor(WHITE);
        cprintf("Could not save RETURN.ADR: address kept for this run only.");
    }
    gotoxy(10, 6);
    textbackground(RED);
    textcolor(WHITE);
    cprintf("Thank you.  Press any key . . .");
    question_key();
    puttext(10, 10, 70, 15, win_buffer);
}

int get_address(void)
{
    // A folder of that name is no address: it is asked for, and cannot be saved.
    FILE *in = is_regular(address_name) ? dos_fopen(address_name, "r") : NULL;
    if (in != NULL) {
        read_address_line(ret_address.line1, in);
        read_address_line(ret_address.line2, in);
        read_address_line(ret_address.line3, in);
        fclose(in);
        return 0;
    }
    ask_address();
    return 0;
}
