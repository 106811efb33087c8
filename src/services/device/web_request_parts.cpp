/*
 * Holds the steps of a web request that do not depend on the transport, and the request's own
 * progress and completion callbacks. A link is first classified as network, file or refused; local
 * files and refusals then go through one read function, and a successful body may be decoded and
 * handed to the caller's processing. These helpers keep no state between calls: they work on their
 * arguments and report trouble as text, so a worker thread can run the reading and processing. The
 * request's methods do read its shared fields, which the transport fills.
 */
#include "services/device/web_request_parts.hpp"

#include "services/device/links.hpp"
#include "services/device/pictures.hpp"
#include "services/device/regular_file.hpp"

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
    // The cast matters: isalpha on a negative char, as in a UTF-8 path, is undefined.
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

std::string too_large_error() {
    return "the answer is larger than " + std::to_string(kMaxBodyBytes >> 20) + " MB";
}

WebResult read_local(Source source, const std::string& detail, std::string& body,
                     std::string& error) {
    // A link refused by classify() fails only here, so the caller already holds its request and
    // can add callbacks first.
    if (source == Source::Unsupported) {
        error = detail;
        return WebResult::ConnectionError;
    }
    std::string why;
    if (read_regular_file(detail, kMaxBodyBytes, body, why)) return WebResult::Success;
    error = "Cannot read file " + detail + ": " + why;
    return WebResult::ConnectionError;
}

Processed process_answer(WebRequestKind kind, const std::string& url, std::string body,
                         const std::function<void(std::string&)>& process, PictureBudget* budget) {
    Processed out;
    out.body = std::move(body);
    if (kind == WebRequestKind::Texture) {
        const std::span<const std::uint8_t> bytes(
            reinterpret_cast<const std::uint8_t*>(out.body.data()), out.body.size());
        out.texture = decode_picture(bytes, picture_name(url), &out.error, budget);
        // A picture that fails to decode skips the caller's processing.
        if (!out.texture) return out;
    }
    if (process) {
        try {
            process(out.body);
        } catch (const std::exception& e) {
            out.error = e.what();
        } catch (...) {
            out.error = "the answer could not be processed";
        }
    }
    return out;
}

}  // namespace web_request_parts

float WebRequest::progress() const {
    if (is_done()) return 1.0f;
    if (processing_) return 0.99f;
    if (expected_size_ <= 0) return 0.0f;
    // The cap keeps 1.0 for finished requests; a compressed answer can unpack to more bytes than
    // announced, so 300 of 100 still gives 0.99.
    return std::min(0.99f, static_cast<float>(body_.size()) / static_cast<float>(expected_size_));
}

void WebRequest::on_done(std::function<void(const WebRequest&)> fn) {
    if (!fn) return;
    // On a finished request the function runs at once inside this call, and what it throws reaches
    // the caller.
    if (is_done())
        fn(*this);
    else
        callbacks_.push_back(std::move(fn));
}

void WebRequest::run_callbacks(Log* log) {
    // Taking the list first means each callback runs once, and one that throws does not stop the
    // rest.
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
