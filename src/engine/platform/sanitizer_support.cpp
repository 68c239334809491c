#include "engine/platform/sanitizer_support.hpp"

#ifdef KORVANTA_SANITIZER_BUILD
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::platform {

void PinLoadedLibrariesForLeakReports() {
#ifdef KORVANTA_SANITIZER_BUILD
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Opening a loaded library again with RTLD_NODELETE keeps it past every dlclose.
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace engine::platform
