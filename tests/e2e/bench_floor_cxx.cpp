// bench_floor_cxx.cpp — the benchmark's second floor: bench_floor.c's replay, line for line,
// built as a C++ program and linked with the runtime libraries the check writer links
// (libstdc++, libm, libgcc_s), so that it pays what any dynamically linked C++ program pays
// to start and nothing more.
#include "bench_floor.c"
