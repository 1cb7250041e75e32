// cal_check.cpp — the specimen check: one job written by the check writer's own job writer
// at the positions of VELDRAN.CFG, with sample texts marked as such, appended to PRN like
// any job. Nothing is booked, logged or numbered: it is for holding against the check stock.
#include <cerrno>
#include <cstring>

#include "cal_page.h"
#include "check_form.h"
#include "check_job.h"
#include "check_layout.h"
#include "check_strings.h"
#include "convdoll.h"
#include "printer_port.h"

// An amount whose words are long enough for the compressed pitch, so that the specimen
// shows the longer kind of amount line; each real text comes first and the mark after it,
// so that every text starts where a real one would.
void cal_specimen_texts(struct form *c)
{
    memset(c, 0, sizeof *c);
    copy_field(c->date, sizeof c->date, "12/31 SAMPLE");
    copy_field(c->payee, sizeof c->payee, "SAMPLE PAYEE, NOT A CHECK");
    copy_field(c->dollars, sizeof c->dollars, "12345.67");
    char dollar_words[DOLLAR_WORDS_SIZE] = "";
    spell_dollars(c->dollars, dollar_words, sizeof dollar_words);
    char words[sizeof c->amount];
    snprintf(words, sizeof words, "%s SAMPLE", dollar_words);
    copy_field(c->amount, sizeof c->amount, words);
    copy_field(c->item, sizeof c->item, "ALIGNMENT SAMPLE");
}

// PRN as the check writer has it: appended to, waited for as long, and its job whole or a
// failure with the reason.
int cal_specimen(const struct check_layout *layout, struct form *c)
{
    cal_specimen_texts(c);
    static struct printer_port port;
    FILE *prn = printer_port_stream(&port);
    if (prn == nullptr)
        return errno != 0 ? errno : EIO;
    errno = 0;
    bool failed = cal_specimen_job(prn, layout, c) || fflush(prn) != 0 || ferror(prn);
    int error = errno != 0 ? errno : EIO;
    fclose(prn);
    return failed ? error : 0;
}

bool cal_read_layout(struct check_layout *layout)
{
    *layout = check_layout{};
    int error = read_config(layout);
    if (error != 0)
        fprintf(stderr, "veldran-cal: no %s in this folder: %s\n", config_name, strerror(error));
    return error == 0;
}

int cal_print_specimen(void)
{
    struct check_layout layout;
    if (!cal_read_layout(&layout))
        return 1;
    struct form c;
    int error = cal_specimen(&layout, &c);
    if (error != 0) {
        fprintf(stderr, "veldran-cal: the specimen check did not reach PRN: %s\n", strerror(error));
        return 1;
    }
    return 0;
}
