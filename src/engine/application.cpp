/*
 * Records each requested link first, then hands it to the opener, or logs it when there is none.
 */
#include "engine/application.hpp"

namespace rr::platform {

void Application::open_url(const std::string& url) {
    opened_urls_.push_back(url);
    if (opener_)
        opener_->open(url);
    else if (log_info)
        log_info("open link: " + url);
}

}  // namespace rr::platform
