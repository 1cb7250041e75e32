// print_service.cpp — the print service for the programs: the module with libcups and the PDF
// renderer is loaded only when a destination is given, so that a run that prints to PRN
// loads neither library and starts as fast as before.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "print_module.h"

static const struct print_module *module;
static bool started; // print_service_start took a destination

// The module beside the program (the build folder), else in the module folder of the prefix
// the program is installed under (lib/veldran, lib/<triplet>/veldran for /usr); a relative
// path keeps a DESTDIR or a moved prefix whole.
static void *open_module(char *reason, size_t size)
{
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    char *slash = strrchr(exe, '/');
    if (slash != nullptr)
        *slash = '\0';
    static const char *const places[] = {"/", "/../" VELDRAN_MODULE_DIR "/"};
    for (const char *place : places) {
        char path[PATH_MAX + 64];
        snprintf(path, sizeof path, "%s%s%s", exe, place, PRINT_MODULE_FILE);
        if (access(path, F_OK) != 0)
            continue;
        void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            snprintf(reason, size, "%s", dlerror());
        return handle;
    }
    snprintf(reason, size, "the print service module %s is not installed", PRINT_MODULE_FILE);
    return nullptr;
}

// The module, loaded once: null with the reason when it cannot be.
static const struct print_module *load_module(char *reason, size_t size)
{
    if (module != nullptr)
        return module;
    void *handle = open_module(reason, size);
    if (handle == nullptr)
        return nullptr;
    auto get = reinterpret_cast<const struct print_module *(*)(void)>(
        dlsym(handle, "veldran_print_module"));
    if (get == nullptr) {
        snprintf(reason, size, "%s", dlerror());
        return nullptr;
    }
    module = get();
    return module;
}

int print_service_start(const struct print_settings *s, char *reason, size_t size)
{
    if (s->dest[0] == '\0')
        return 0;
    if (load_module(reason, size) == nullptr)
        return -1;
    started = true;
    return module->start(s, reason, size);
}

bool print_service_on(void) { return started; }

enum print_outcome print_service_job(const char *title, const char *bytes, size_t length,
                                     print_give_up give_up, char *reason, size_t size)
{
    if (!started) {
        snprintf(reason, size, "no print service");
        return PRINT_FAILED;
    }
    return module->job(title, bytes, length, give_up, reason, size);
}

int print_service_job_id(void) { return started ? module->job_id() : 0; }

enum print_job_state print_service_job_state(const char *dest, int job, int timeout_s, char *reason,
                                             size_t size)
{
    if (load_module(reason, size) == nullptr)
        return PRINT_JOB_UNREACHABLE;
    return module->job_state(dest, job, timeout_s, reason, size);
}
