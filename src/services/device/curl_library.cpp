#include "services/device/curl_library.hpp"

#include <mutex>

#ifdef RR_CURL_LIBRARY
#include <dlfcn.h>
#endif

namespace rr::platform {

namespace {

struct Loaded {
    CurlLibrary library{};
    bool ok = false;
    std::string error;
};

#ifdef RR_CURL_LIBRARY

// Every function of the table from the shared library, or the first that is missing.
bool resolve(void* handle, CurlLibrary& c, std::string& missing) {
    auto get = [&](auto& fn, const char* name) {
        if (!missing.empty()) return;
        void* symbol = ::dlsym(handle, name);
        if (!symbol)
            missing = name;
        else
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(symbol);
    };
    get(c.easy_init, "curl_easy_init");
    get(c.easy_setopt, "curl_easy_setopt");
    get(c.easy_getinfo, "curl_easy_getinfo");
    get(c.easy_cleanup, "curl_easy_cleanup");
    get(c.easy_strerror, "curl_easy_strerror");
    get(c.multi_init, "curl_multi_init");
    get(c.multi_add_handle, "curl_multi_add_handle");
    get(c.multi_remove_handle, "curl_multi_remove_handle");
    get(c.multi_perform, "curl_multi_perform");
    get(c.multi_info_read, "curl_multi_info_read");
    get(c.multi_poll, "curl_multi_poll");
    get(c.multi_cleanup, "curl_multi_cleanup");
    return missing.empty();
}

Loaded load() {
    Loaded l;
    // Kept loaded for the rest of the run: curl's resolver threads may outlive a request.
    void* handle = ::dlopen(RR_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        l.error = std::string("cannot load ") + RR_CURL_LIBRARY + ": " + (why ? why : "unknown error");
        return l;
    }
    std::string missing;
    auto global_init = reinterpret_cast<decltype(&curl_global_init)>(::dlsym(handle, "curl_global_init"));
    if (!global_init) missing = "curl_global_init";
    if (!global_init || !resolve(handle, l.library, missing)) {
        l.error = std::string(RR_CURL_LIBRARY) + " has no " + missing;
        return l;
    }
    if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = std::string(RR_CURL_LIBRARY) + " could not be initialised";
        return l;
    }
    l.ok = true;
    return l;
}

#else

Loaded load() {
    Loaded l;
    l.library = {&curl_easy_init,          &curl_easy_setopt,      &curl_easy_getinfo,
                 &curl_easy_cleanup,       &curl_easy_strerror,    &curl_multi_init,
                 &curl_multi_add_handle,   &curl_multi_remove_handle, &curl_multi_perform,
                 &curl_multi_info_read,    &curl_multi_poll,       &curl_multi_cleanup};
    l.ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!l.ok) l.error = "libcurl could not be initialised";
    return l;
}

#endif

}  // namespace

const CurlLibrary* curl_library(std::string& error) {
    static std::once_flag once;
    static Loaded loaded;
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace rr::platform
