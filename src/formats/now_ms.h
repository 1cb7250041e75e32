// now_ms.h — the one clock that waits are measured on.
#pragma once

// Milliseconds on the monotonic clock, which the setting of the date never moves: only
// differences between two readings mean anything.
long long now_ms(void);
