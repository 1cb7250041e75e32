// check_keys.h — a key as the check writer's questions and waits take it: the whole key.
#pragma once

// The next key, whole: an extended key (an arrow, a function key, a character that code
// page 437 lacks) comes as two codes, and its second is read with its first, so that it
// never answers the next question. Returns the key, or KEY_SCAN_PREFIX for an extended
// one, which answers no question but "any key".
int question_key(void);
