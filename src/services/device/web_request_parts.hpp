#pragma once
// What both transports of the web requests share (libcurl natively, the page's fetch in
// the browser): which links go to the network and which to the files, and the name a
// picture is decoded under.

#include "services/device/web_requests.hpp"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr::platform::web_request_parts {

// Nothing the game asks for comes near this; a larger answer is cut off as an error.
constexpr std::size_t kMaxBodyBytes = 64u << 20;
constexpr const char* kAborted = "Request aborted";
std::string too_large_error();  // "the answer is larger than 64 MB"

enum class Source { Http, File, Unsupported };

// http(s) links go to the network; file:/// links and plain paths are read from the disk.
// `detail` receives the file path, or the reason a link is refused.
Source classify(const std::string& url, std::string& detail);

// The file name at the end of a link, without its query or fragment.
std::string picture_name(const std::string& url);

// A request that does not go to the network: the file read into `body`, or why not (a
// refused link's `detail`, or the file that cannot be read) in `error`.
WebResult read_local(Source source, const std::string& detail, std::string& body,
                     std::string& error);

// An answer turned into what the request gives: the picture decoded, the caller's
// processing done.
struct Processed {
    std::string body;
    std::shared_ptr<Texture> texture;
    std::string error;  // empty when all went well
};
Processed process_answer(WebRequestKind kind, const std::string& url, std::string body,
                         const std::function<void(std::string&)>& process, PictureBudget* budget);

// The bookkeeping of both transports' pending lists (entries with a `request`).
template <class Pending>
void drop_finished(std::vector<std::unique_ptr<Pending>>& pending) {
    std::erase_if(pending, [](const auto& p) { return p->request->is_done(); });
}
// Ends `request` as aborted, if it is still pending, and runs its callbacks.
template <class Impl>
void abort_pending(Impl& m, WebRequest& request) {
    for (auto& p : m.pending)
        if (p->request.get() == &request && !request.is_done()) {
            m.finish(*p, WebResult::ConnectionError, kAborted);
            m.run_callbacks();
            break;
        }
    m.drop_finished();
}
template <class Pending>
std::size_t running(const std::vector<std::unique_ptr<Pending>>& pending) {
    return static_cast<std::size_t>(std::count_if(
        pending.begin(), pending.end(), [](const auto& p) { return !p->request->is_done(); }));
}

}  // namespace rr::platform::web_request_parts
