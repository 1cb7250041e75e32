// short_wait.cpp — the check writer as it ships, but giving up on a printer that takes
// nothing after 1.5 s instead of 30, so that the end-to-end tests of a stalled printer
// need not wait half a minute.
#include "check.h"
#include "console.h"

int main()
{
    printer_patience(1500);
    return check_main();
}
