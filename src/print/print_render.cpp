// print_render.cpp — the renderer's module loaded on first need, from the folder that the
// print service module itself was loaded from.
#include "print_render.h"

#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstring>

// Forwards PDF rendering to a separately loaded module, whose function table is kept here after
// the first successful load. Until then the pointer is null, so a failed load is tried again on
// the next call, and a release does nothing.
static const struct print_renderer *renderer;

static bool load(char *reason, size_t size)
{
    Dl_info self;
    if (dladdr(reinterpret_cast<void *>(&print_render_pdf), &self) == 0 ||
        self.dli_fname == nullptr) {
        snprintf(reason, size, "the PDF renderer %s is not found", PRINT_RENDERER_FILE);
        return false;
    }
    // Keeps the folder with its slash and replaces the file name: in /lib/x/veldran-print.so the
    // last slash is at 6, so the new name starts at 7. Without a slash it starts at 0.
    char path[PATH_MAX + 64];
    snprintf(path, sizeof path, "%s", self.dli_fname);
    char *slash = strrchr(path, '/');
    size_t folder = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
    snprintf(path + folder, sizeof path - folder, "%s", PRINT_RENDERER_FILE);
    void *handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    auto get = handle == nullptr ? nullptr
                                 : reinterpret_cast<const struct print_renderer *(*)(void)>(
                                       dlsym(handle, "veldran_print_renderer"));
    // Reached when either dlopen or dlsym failed; dlerror describes whichever it was.
    if (get == nullptr) {
        snprintf(reason, size, "%s", dlerror());
        return false;
    }
    renderer = get();
    return true;
}

bool print_render_pdf(const char *pcl, size_t size, int paper, char **pdf, size_t *length,
                      char *reason, size_t reason_size)
{
    *pdf = nullptr;
    *length = 0;
    if (renderer == nullptr && !load(reason, reason_size))
        return false;
    return renderer->pdf(pcl, size, paper, pdf, length, reason, reason_size);
}

void print_render_release(void)
{
    if (renderer != nullptr)
        renderer->release();
}
