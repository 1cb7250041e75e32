// fuzz_statement.cpp — a bank's CSV statement of any bytes, read with its header found by
// name or with columns by place (the first byte chooses): the reader ends, and every check
// it keeps is money paid out in whole cents, on a real day within the file's period, with
// its texts UTF-8 and ended within their fields; each amount reads back as written.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "bank_csv.h"
#include "bank_fields.h"
#include "fuzz_check.h"
#include "log_line.h"
#include "log_text.h"

static const char *const column_lists[] = {
    "", "date=1,amount=2,number=3,description=4", "date=2,debit=3,credit=4,description=1",
    "date=Date,amount=Amount", "date=1,amount=3,type=2,memo=4"};

template <size_t N> static void check_text(const char (&text)[N])
{
    size_t n = strnlen(text, N);
    FUZZ_CHECK(n < N);
    FUZZ_CHECK(utf8_valid(text, n));
}

static void check_statement(const struct statements *all)
{
    const statement_file &file = all->files[0];
    FUZZ_CHECK(file.checks == static_cast<long>(all->checks.size()));
    for (const bank_check &c : all->checks) {
        FUZZ_CHECK(c.cents > 0);
        FUZZ_CHECK(c.statement == 0);
        FUZZ_CHECK(c.record >= 1);
        FUZZ_CHECK(day_is_real(c.posted.year, c.posted.month, c.posted.day));
        FUZZ_CHECK(day_compare(&file.start, &c.posted) <= 0);
        FUZZ_CHECK(day_compare(&c.posted, &file.end) <= 0);
        check_text(c.number);
        check_text(c.name);
        char amount[32];
        money_cents back = 0;
        money_text(c.cents, amount, sizeof amount);
        FUZZ_CHECK(bank_amount_read(amount, false, &back) && back == c.cents);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FILE *quiet = fopen("/dev/null", "w");
    fuzz_begin(data, size);
    if (size == 0)
        return 0;
    struct bank_columns columns {};
    char problem[128];
    const char *names = column_lists[data[0] % (sizeof column_lists / sizeof column_lists[0])];
    FUZZ_CHECK(columns_read(names, &columns, problem, sizeof problem) == nullptr);
    struct statements all;
    all.files.push_back(statement_file{"fuzz.csv", {}, {}});
    enum date_order order = static_cast<enum date_order>(data[0] / 16 % 4);
    bank_csv_read(reinterpret_cast<const char *>(data) + 1, size - 1, "fuzz.csv", &columns, order,
                  &all, quiet);
    check_statement(&all);
    return 0;
}
