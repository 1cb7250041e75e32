// pdf_take.h — taking the jobs out of a printer file: the file renamed away at once, so
// that whatever the check writer sends meanwhile starts a new one, and what was taken kept
// in INPUT.printed once it is converted, so that no job is ever converted twice; a job not
// finished yet waits in INPUT.unfinished for its end. One take of a file at a time.
#pragma once

#include <string>

// Renames the file at input to a fresh name beside it, given in taken, and waits until no
// writer has it open any more. Before that it waits for any other take of input to end,
// and holds off the next one until this program ends (a lock on INPUT.lock). 0 when it is
// taken; 2 when input is not a plain file (a link, a named pipe, a device: left exactly as
// it is); 1 when it could not be taken. Each failure is said on the standard error.
int pdf_take(const std::string &input, std::string &taken);

// INPUT.unfinished: the bytes of a job that a take found without its end. The next take
// reads them before what it takes, so that the rest of the job, sent again, completes it.
std::string pdf_unfinished_name(const std::string &input);

// INPUT.lock: the file that takes of input lock, one after the other. It stays.
std::string pdf_lock_name(const std::string &input);

// Once the jobs are converted: of INPUT.unfinished followed by the taken file, the first
// finished bytes are added to INPUT.printed and the rest becomes INPUT.unfinished, and the
// taken file is removed. False, with a message, when it could not: nothing is changed then,
// and the taken file stays where it is.
bool pdf_put_away(const std::string &input, const std::string &taken, size_t finished);
