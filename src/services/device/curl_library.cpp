/*
 * Fills a table of libcurl function pointers once per process and hands out the same table
 * afterwards. With RR_CURL_LIBRARY defined, the functions are looked up by name in a shared
 * library at run time; otherwise their linked addresses are used. Either form of load also runs
 * curl's global initialisation, so a caller who gets a table can use it straight away.
 */
#include "services/device/curl_library.hpp"

#include <mutex>

#ifdef RR_CURL_LIBRARY
#include "services/device/runtime_library.hpp"
#endif

namespace rr::platform {

namespace {

// The outcome of the single load: the table counts only when ok is true, and error holds the
// reason when it is false.
struct Loaded {
    CurlLibrary library{};
    bool ok = false;
    std::string error;
};

#ifdef RR_CURL_LIBRARY

Loaded load() {
    Loaded l;
    RuntimeLibrary curl;
    if (!curl.open(RR_CURL_LIBRARY, l.error)) {
        l.error = "cannot load libcurl: " + l.error;
        return l;
    }
    CurlLibrary& c = l.library;
    decltype(&curl_global_init) global_init = nullptr;
    curl.get(global_init, "curl_global_init");
    curl.get(c.easy_init, "curl_easy_init");
    curl.get(c.easy_setopt, "curl_easy_setopt");
    curl.get(c.easy_getinfo, "curl_easy_getinfo");
    curl.get(c.easy_cleanup, "curl_easy_cleanup");
    curl.get(c.easy_strerror, "curl_easy_strerror");
    curl.get(c.multi_init, "curl_multi_init");
    curl.get(c.multi_add_handle, "curl_multi_add_handle");
    curl.get(c.multi_remove_handle, "curl_multi_remove_handle");
    curl.get(c.multi_perform, "curl_multi_perform");
    curl.get(c.multi_info_read, "curl_multi_info_read");
    curl.get(c.multi_poll, "curl_multi_poll");
    curl.get(c.multi_cleanup, "curl_multi_cleanup");
    // Checked once after all the lookups and before global_init is called, since that pointer is
    // one of those looked up.
    if (!curl.missing().empty()) {
        l.error = std::string(RR_CURL_LIBRARY) + " has no " + curl.missing();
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
    // The values are matched by position, so their order must follow the members of CurlLibrary.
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
    // Threads that arrive during the load wait here for it to end. Nothing writes to loaded
    // afterwards, so the reads below need no lock. A load that returns with ok false still counts
    // as done and is not tried again.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace rr::platform
