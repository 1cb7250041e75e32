// convdoll.h — the amount of a check: its validation and its spelling in capital words.
#pragma once

// The amount in words of the last accepted amount, framed by asterisks.
extern char dollar_word[80];

// 0 when the text is accepted (dollar_word rewritten), 1 after a message in the bar.
int change_dollars(const char *dollars);
