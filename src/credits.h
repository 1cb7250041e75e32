// credits.h — the closing screen.
#pragma once

int goodbye(void);
