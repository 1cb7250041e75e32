// bank_ofx.cpp — an OFX or QFX statement (1.x SGML or 2.x XML) read through libofx. The
// library's own habits are met here: its messages are silenced and its results told in
// the register's words, its fields are read by their size since a full one has no NUL,
// its amounts are doubles taken to the cent (and refused with a third decimal), its dates
// are UTC times, and an XML file's text comes in the file's own charset.
#include "bank_ofx.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

#include <libofx/libofx.h>

#include "log_text.h"

#ifndef VELDRAN_OFX_DTD_DIR
#define VELDRAN_OFX_DTD_DIR "/usr/share/libofx7/libofx/dtd/"
#endif

namespace {

struct ofx_reading {
    struct statements *all;
    const char *name;
    long transactions = 0;
    std::string fault; // the first transaction that could not be read
};

} // namespace

static struct log_day day_of(time_t when)
{
    struct tm t {};
    if (gmtime_r(&when, &t) == nullptr || !day_is_real(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday))
        return log_day{0, 0, 0};
    return log_day{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

// Cents from the library's double; false for a third decimal or an amount out of range.
static bool cents_of(double amount, money_cents *cents)
{
    if (!std::isfinite(amount) || std::fabs(amount) > 1e13)
        return false;
    double hundredths = amount * 100;
    *cents = std::llround(hundredths);
    return std::fabs(hundredths - static_cast<double>(*cents)) < 1e-3;
}

template <size_t N> static void field(char *to, size_t size, const char (&from)[N], int valid)
{
    if (valid)
        text_utf8(to, size, from, strnlen(from, N));
    else
        to[0] = '\0';
}

static void fault(ofx_reading *r, const char *what, const char *id)
{
    if (!r->fault.empty())
        return;
    char text[200];
    snprintf(text, sizeof text, "transaction %ld%s%s%s: %s", r->transactions,
             id[0] ? " (FITID " : "", id, id[0] ? ")" : "", what);
    r->fault = text;
}

static int on_transaction(const struct OfxTransactionData data, void *context)
{
    auto *r = static_cast<ofx_reading *>(context);
    struct bank_line line {};
    line.record = ++r->transactions;
    field(line.id, sizeof line.id, data.fi_id, data.fi_id_valid);
    if (!data.amount_valid || !cents_of(data.amount, &line.cents)) {
        fault(r, data.amount_valid ? "an amount with more than two decimals" : "no amount",
              line.id);
        return 0;
    }
    line.posted = data.date_posted_valid ? day_of(data.date_posted) : log_day{0, 0, 0};
    if (line.posted.year == 0) {
        fault(r, "no posted date", line.id);
        return 0;
    }
    line.type_check = data.transactiontype_valid && data.transactiontype == OFX_CHECK;
    field(line.check_number, sizeof line.check_number, data.check_number, data.check_number_valid);
    field(line.reference, sizeof line.reference, data.reference_number,
          data.reference_number_valid);
    field(line.name, sizeof line.name, data.name, data.name_valid);
    field(line.memo, sizeof line.memo, data.memo, data.memo_valid);
    statement_add(r->all, &line);
    return 0;
}

static int on_statement(const struct OfxStatementData data, void *context)
{
    auto *r = static_cast<ofx_reading *>(context);
    statement_file &file = r->all->files.back();
    if (data.date_start_valid)
        file.start = day_of(data.date_start);
    if (data.date_end_valid)
        file.end = day_of(data.date_end);
    return 0;
}

bool bank_ofx_read(const char *path, const char *name, struct statements *all, FILE *err)
{
    ofx_ERROR_msg = ofx_WARNING_msg = ofx_INFO_msg = ofx_STATUS_msg = 0;
    ofx_PARSER_msg = ofx_DEBUG_msg = 0;
    ofx_reading r{all, name, 0, {}};
    LibofxContextPtr context = libofx_get_new_context();
    libofx_set_dtd_dir(context, VELDRAN_OFX_DTD_DIR);
    ofx_set_transaction_cb(context, on_transaction, &r);
    ofx_set_statement_cb(context, on_statement, &r);
    int result = libofx_proc_file(context, path, OFX);
    libofx_free_context(context);
    if (!r.fault.empty()) {
        fprintf(err, "veldran-log: %s: %s\n", name, r.fault.c_str());
        return false;
    }
    if (result < 0 || r.transactions == 0) {
        fprintf(err, "veldran-log: %s: %s\n", name,
                result < 0 ? "not an OFX statement that can be read"
                           : "an OFX file with no transactions");
        return result >= 0;
    }
    if (result > 0)
        fprintf(err,
                "veldran-log: %s: faults in the OFX text (an unescaped & perhaps) were passed "
                "over; its %ld transactions were read\n",
                name, r.transactions);
    return true;
}
