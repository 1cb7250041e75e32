// check_strings.cpp — bounded copies into the fixed-size fields of the check writer.
#include "check_strings.h"

#include <cstring>

void copy_field(char *field, size_t size, const char *text)
{
    size_t n = strnlen(text, size - 1);
    memcpy(field, text, n);
    field[n] = '\0';
}
