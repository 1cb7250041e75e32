// check_cycle.h — the check entry cycle.
#pragma once

struct session;

// The beginning balance, then check after check until the user wants no other;
// returns the key that answered whether to print the list of checks.
int enter_checks(struct session *s);
