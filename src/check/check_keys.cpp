// check_keys.cpp — the whole key that answers a question or ends a wait.
#include "check_keys.h"

#include "console.h"

int question_key(void)
{
    int key = getch();
    if (key == KEY_SCAN_PREFIX)
        getch(); // the scan code, or KEY_NOT_IN_CP437: part of the same key
    return key;
}
