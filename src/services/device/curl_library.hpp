#pragma once
// The libcurl functions the web requests use. Most runs never make a request over the
// network, so libcurl (and the thirty libraries it brings) is loaded by the first one
// that does; builds without shared objects link it in instead.

#include <curl/curl.h>

#include <string>

namespace rr::platform {

struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_cleanup) multi_cleanup;
};

// libcurl, loaded and globally initialised by the first call, from any thread. Null, with
// one line of why in `error`, when it cannot be loaded (later calls give the same answer).
const CurlLibrary* curl_library(std::string& error);

}  // namespace rr::platform
