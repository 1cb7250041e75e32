// fuzz_config.cpp — VELDRAN.CFG with any bytes in it: the layout values are the decimal
// numbers the file begins with, one per value in their order, each kept in 16 bits; the
// values after the first item that is no number keep what they had; the file is closed.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "check_layout.h"
#include "fuzz_check.h"

enum { VALUES = LAYOUT_VALUES, KEPT = 0xBEEF };

static check_layout layout;

static uint16_t &slot(int i) { return layout.*layout_positions[i].member; }

// The lowest descriptor free: the same after the read as before, when it closed the file.
static int free_descriptor(void)
{
    int fd = dup(0);
    if (fd >= 0)
        close(fd);
    return fd;
}

static bool is_space(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
static bool is_digit(uint8_t c) { return c >= '0' && c <= '9'; }

// One expected value: known, or a number too long for an int, whose value is not pinned.
struct expected_value {
    bool known;
    uint16_t value;
};

// The numbers at the start of the file, as many as there are up to the first other item.
static int numbers_of(const uint8_t *data, size_t size, expected_value *out)
{
    size_t at = 0;
    int count = 0;
    while (count < VALUES) {
        while (at < size && is_space(data[at]))
            at++;
        bool negative = false;
        if (at < size && (data[at] == '+' || data[at] == '-'))
            negative = data[at++] == '-';
        if (at >= size || !is_digit(data[at]))
            break;
        long long value = 0;
        int digits = 0;
        for (; at < size && is_digit(data[at]); at++) {
            if (value != 0 || data[at] != '0')
                digits++;
            if (digits <= 9)
                value = value * 10 + (data[at] - '0');
        }
        out[count].known = digits <= 9;
        out[count].value = static_cast<uint16_t>(static_cast<int>(negative ? -value : value));
        count++;
    }
    return count;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_begin(data, size);
    fuzz_enter_scratch_folder();
    FILE *file = fopen("VELDRAN.CFG", "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(fwrite(data, 1, size, file) == size);
    FUZZ_CHECK(fclose(file) == 0);
    for (int i = 0; i < VALUES; i++)
        slot(i) = KEPT;

    int free_before = free_descriptor();
    read_config(&layout);

    FUZZ_CHECK(free_descriptor() == free_before);
    expected_value expected[VALUES];
    int count = numbers_of(data, size, expected);
    for (int i = 0; i < VALUES; i++) {
        if (i >= count)
            FUZZ_CHECK(slot(i) == KEPT);
        else if (expected[i].known)
            FUZZ_CHECK(slot(i) == expected[i].value);
    }
    fuzz_leave_scratch_folder();
    return 0;
}
