// check_main.cpp — the program's entry. Arguments are ignored.
#include "check_session.h"

int main(int argc, char *argv[])
{
    (void)argc;
    (void)argv;
    return check_main();
}
