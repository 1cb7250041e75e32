// check.h — the whole run of the check writer, which the program's main only calls.
#pragma once

// Start-up, the entry cycle and the end of the run; 0.
int check_main(void);
