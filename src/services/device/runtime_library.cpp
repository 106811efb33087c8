#include "services/device/runtime_library.hpp"

#include <dlfcn.h>

namespace rr::platform {

bool RuntimeLibrary::open(const char* soname, std::string& error) {
    soname_ = soname;
    handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        error = std::string("cannot load ") + soname + ": " + (why ? why : "unknown error");
        return false;
    }
    return true;
}

void* RuntimeLibrary::lookup(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace rr::platform
