#pragma once
// The desktop's link opener: web and store links only, handed to the desktop's opener
// program as one argument (no shell), and only when the host was asked to open links.

#include "engine/application.hpp"
#include "engine/log.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

// http and https links with a host, and the store's market:// deep links. Anything else
// (file:, javascript:, intent:, a bare word, text with control characters or spaces at
// either end) is
// not a link the game opens.
bool is_openable_link(std::string_view url);

enum class LinkDecision {
    Opened,   // handed to the desktop's opener
    Logged,   // acceptable, but opening links is off: only logged
    Refused,  // not a link the game opens
    Failed,   // acceptable, but the opener could not be started
};

struct LinkRequest {
    std::string url;
    LinkDecision decision;
};

class DesktopLinkOpener final : public LinkOpener {
  public:
    // `launch`: the host runs with --open-links. `program` is looked up on PATH.
    DesktopLinkOpener(Log& log, bool launch, std::string program = "xdg-open");

    void open(const std::string& url) override;

    // Every link asked for, in order, with what became of it.
    const std::vector<LinkRequest>& requests() const { return requests_; }
    bool launching() const { return launch_; }

  private:
    bool start(const std::string& url, std::string& error);

    Log& log_;
    bool launch_;
    std::string program_;
    std::vector<LinkRequest> requests_;
};

}  // namespace rr::platform
