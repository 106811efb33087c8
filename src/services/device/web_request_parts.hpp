#pragma once
// What both transports of the web requests share (libcurl natively, the page's fetch in
// the browser): which links go to the network and which to the files, and the name a
// picture is decoded under.

#include <string>

namespace rr::platform::web_request_parts {

enum class Source { Http, File, Unsupported };

// http(s) links go to the network; file:/// links and plain paths are read from the disk.
// `detail` receives the file path, or the reason a link is refused.
Source classify(const std::string& url, std::string& detail);

// The file name at the end of a link, without its query or fragment.
std::string picture_name(const std::string& url);

}  // namespace rr::platform::web_request_parts
