// pdf_take.h — taking the jobs out of a printer file: the file renamed away at once, so
// that whatever the check writer sends meanwhile starts a new one, and what was taken kept
// in INPUT.printed once it is converted, so that no job is ever converted twice.
#pragma once

#include <string>

// Renames the file at input to a fresh name beside it, given in taken, and waits until no
// writer has it open any more. 0 when it is taken; 2 when input is not a plain file (a link,
// a named pipe, a device: left exactly as it is); 1 when it could not be taken. Each failure
// is said on the standard error.
int pdf_take(const std::string &input, std::string &taken);

// Adds the taken file to input + ".printed" and removes it; false, with a message, when it
// could not: the taken file then stays where it is.
bool pdf_put_away(const std::string &input, const std::string &taken);
