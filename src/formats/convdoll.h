// convdoll.h — the amount of a check: its validation and its spelling in capital words.
#pragma once

// The amount in words of the last accepted amount, framed by asterisks.
extern char dollar_word[80];

// Null when the text is accepted (dollar_word rewritten), else the message that says why
// it is not (dollar_word as it was). The check writer shows it (change_dollars).
const char *spell_dollars(const char *dollars);
