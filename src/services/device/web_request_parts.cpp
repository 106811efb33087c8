#include "services/device/web_request_parts.hpp"

#include "services/device/links.hpp"
#include "services/device/web_requests.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace rr::platform {

namespace web_request_parts {

Source classify(const std::string& url, std::string& detail) {
    if (url.empty()) {
        detail = "empty link";
        return Source::Unsupported;
    }
    auto sep = url.find("://");
    bool scheme_ok =
        sep != std::string::npos && sep > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
    for (std::size_t i = 0; scheme_ok && i < sep; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        scheme_ok = std::isalnum(c) || c == '+' || c == '-' || c == '.';
    }
    if (!scheme_ok) {
        detail = url;  // a plain path, as the Android form of the game passes it
        return Source::File;
    }
    std::string scheme = url.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "http" || scheme == "https") return Source::Http;
    if (scheme == "file") {
        std::string_view rest(url);
        rest.remove_prefix(sep + 3);
        if (rest.starts_with("localhost/")) rest.remove_prefix(9);
        if (!rest.starts_with('/')) {
            detail = "file links must name a file on this device: " + url;
            return Source::Unsupported;
        }
        detail = percent_decode(rest);
        return Source::File;
    }
    detail = "Protocol \"" + scheme + "\" not supported";
    return Source::Unsupported;
}

std::string picture_name(const std::string& url) {
    std::string s = url.substr(0, url.find_first_of("?#"));
    auto slash = s.find_last_of('/');
    return slash == std::string::npos ? s : s.substr(slash + 1);
}

}  // namespace web_request_parts

float WebRequest::progress() const {
    if (is_done()) return 1.0f;
    if (processing_) return 0.99f;
    if (expected_size_ <= 0) return 0.0f;
    return std::min(0.99f, static_cast<float>(body_.size()) / static_cast<float>(expected_size_));
}

void WebRequest::on_done(std::function<void(const WebRequest&)> fn) {
    if (!fn) return;
    if (is_done())
        fn(*this);
    else
        callbacks_.push_back(std::move(fn));
}

void WebRequest::run_callbacks(Log* log) {
    auto callbacks = std::move(callbacks_);
    callbacks_.clear();
    for (auto& fn : callbacks) {
        try {
            fn(*this);
        } catch (const std::exception& e) {
            if (log) log->errorf("web request {}: completion failed: {}", url_, e.what());
        } catch (...) {
            if (log) log->errorf("web request {}: completion failed", url_);
        }
    }
}

}  // namespace rr::platform
