// fuzz_check.h — what the fuzz targets share: a property that must hold, reported with
// the input's bytes and ended with abort() so that libFuzzer keeps the input, and a
// scratch folder for the targets that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

// The files a target writes go to a folder of its own, in memory where there is one (the
// text files are synced to the disk at every close), removed at the end of the run. The
// target works in it for one input at a time, so that the paths libFuzzer is given (and
// the failing input it writes) stay where they were.
inline std::string fuzz_scratch_folder;
inline int fuzz_home = -1;

inline void fuzz_leave_scratch_folder(void)
{
    if (fuzz_home >= 0 && fchdir(fuzz_home) != 0)
        perror("veldran fuzz: back from the scratch folder");
}

inline void fuzz_enter_scratch_folder(void)
{
    if (fuzz_scratch_folder.empty()) {
        fuzz_home = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fuzz_scratch_folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        fuzz_scratch_folder += "/veldran-fuzz-XXXXXX";
        if (fuzz_home < 0 || mkdtemp(fuzz_scratch_folder.data()) == nullptr) {
            perror("veldran fuzz: scratch folder");
            exit(2);
        }
        atexit([] { std::filesystem::remove_all(fuzz_scratch_folder); });
    }
    if (chdir(fuzz_scratch_folder.c_str()) != 0) {
        perror("veldran fuzz: scratch folder");
        exit(2);
    }
}

inline const uint8_t *fuzz_input = nullptr;
inline size_t fuzz_input_size = 0;

[[noreturn]] inline void fuzz_fail(const char *file, int line, const char *what)
{
    fprintf(stderr, "%s:%d: property failed: %s\ninput (%zu bytes):", file, line, what,
            fuzz_input_size);
    for (size_t i = 0; i < fuzz_input_size && i < 512; i++)
        fprintf(stderr, " %02x", fuzz_input[i]);
    fprintf(stderr, "\n");
    fuzz_leave_scratch_folder();
    if (!fuzz_scratch_folder.empty())
        std::filesystem::remove_all(fuzz_scratch_folder); // abort() skips the atexit
    abort();
}

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzz_fail(__FILE__, __LINE__, #condition);                                             \
    } while (0)

// Remembers the input for the report of a failed property.
inline void fuzz_begin(const uint8_t *data, size_t size)
{
    fuzz_input = data;
    fuzz_input_size = size;
}
