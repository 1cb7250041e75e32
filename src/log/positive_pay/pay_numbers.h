// pay_numbers.h — the check numbers a Positive Pay file holds, to find one that comes
// twice: a number of figures is one bit of a map of all 10^8 that eight figures can make,
// taken from the system on first use and zero until touched, so that only the pages of the
// numbers met take memory; any other number is kept by its key.
#pragma once

#include <string>
#include <unordered_set>

struct pay_numbers {
    unsigned char *bits = nullptr;
    bool asked = false; // for the bits: a system that has no room is not asked again
    std::unordered_set<std::string> others;
};

// True when the number was met before (as number_key compares them: 0103 is 103); it is
// kept either way. An empty number is never met.
bool number_met(struct pay_numbers *numbers, const char *number);

// The number's value when it is figures alone (blanks around them aside), at most eight
// once leading zeros are dropped.
bool number_figures(const char *number, unsigned long *value);

void numbers_free(struct pay_numbers *numbers);
