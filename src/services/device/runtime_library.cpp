#include "services/device/runtime_library.hpp"

#include <dlfcn.h>

namespace rr::platform {

bool RuntimeLibrary::open(const char* soname, std::string& error) {
    // RTLD_NOW: a library that does not fit fails here, whole, and not at its first call
    // of something missing.
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error = why ? why : std::string(soname) + ": cannot be loaded";
        return false;
    }
    return true;
}

void* RuntimeLibrary::lookup(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace rr::platform
