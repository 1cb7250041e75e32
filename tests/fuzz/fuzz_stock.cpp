// fuzz_stock.cpp — VELDRAN.STK with any bytes in it: it is read, or refused with the fault
// named with its file and line; a stock that is read holds only what the settings allow,
// every place and stub on its paper; the file is closed either way.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "check_stock.h"
#include "fuzz_check.h"

static int free_descriptor(void)
{
    int fd = dup(0);
    if (fd >= 0)
        close(fd);
    return fd;
}

static void check_read(const check_stock &s)
{
    FUZZ_CHECK(s.given);
    FUZZ_CHECK(s.places >= 1 && s.places <= STOCK_PLACES_MAX);
    FUZZ_CHECK(s.pitch >= 1 && s.pitch <= 9999 && s.first <= 9999);
    FUZZ_CHECK(s.stubs >= 0 && s.stubs <= STOCK_STUBS_MAX);
    FUZZ_CHECK(s.paper >= STOCK_PAPER_NONE && s.paper <= STOCK_PAPER_LEGAL);
    int rows = stock_paper_rows(s.paper);
    for (int i = 0; i < s.stubs; i++) {
        FUZZ_CHECK(s.stub[i].field >= STUB_NUMBER && s.stub[i].field <= STUB_BALANCE);
        FUZZ_CHECK(s.stub[i].row <= 9999 && s.stub[i].col <= 9999);
        FUZZ_CHECK(s.paper == STOCK_PAPER_NONE || s.stub[i].row < rows);
    }
    FUZZ_CHECK(s.paper == STOCK_PAPER_NONE || stock_place_row(&s, s.places) < rows);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_begin(data, size);
    fuzz_enter_scratch_folder();
    FILE *file = fopen("VELDRAN.STK", "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(fclose(file) == 0);

    int free_before = free_descriptor();
    check_stock stock;
    char problem[STOCK_PROBLEM_SIZE];
    memset(problem, 'x', sizeof problem);
    bool read = read_stock("VELDRAN.STK", &stock, problem, sizeof problem);
    FUZZ_CHECK(free_descriptor() == free_before);
    if (read) {
        check_read(stock);
    } else {
        FUZZ_CHECK(memchr(problem, '\0', sizeof problem) != nullptr);
        FUZZ_CHECK(strncmp(problem, "VELDRAN.STK:", 12) == 0);
        FUZZ_CHECK(!stock.given);
    }
    fuzz_leave_scratch_folder();
    return 0;
}
