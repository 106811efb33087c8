#pragma once
// Application services: quitting, opening links, identity, platform kind, the
// streaming-assets folder, display sleep and asset unloading.

#include <functional>
#include <string>
#include <vector>

namespace rr::platform {

enum class PlatformKind { Android, Desktop };

// Decides whether and how a link is opened. The runtime's default records and logs.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class Application {
  public:
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    void clear_quit() { quit_requested_ = false; }

    // Every link the game asked to open, in order, whatever the opener did with it.
    void open_url(const std::string& url);
    const std::vector<std::string>& opened_urls() const { return opened_urls_; }
    void set_link_opener(LinkOpener* opener) { opener_ = opener; }

    const std::string& identifier() const { return identifier_; }
    void set_identifier(std::string id) { identifier_ = std::move(id); }

    PlatformKind platform() const { return platform_; }
    void set_platform(PlatformKind k) { platform_ = k; }
    bool is_android() const { return platform_ == PlatformKind::Android; }

    const std::string& streaming_assets_path() const { return streaming_assets_; }
    void set_streaming_assets_path(std::string p) { streaming_assets_ = std::move(p); }
    // The shipped content folder itself (the level files are in its levels/).
    const std::string& assets_path() const { return assets_; }
    void set_assets_path(std::string p) { assets_ = std::move(p); }

    // Display sleep: the screens ask to keep the display awake.
    void set_never_sleep(bool v) { never_sleep_ = v; }
    bool never_sleep() const { return never_sleep_; }

    // Unloading assets no longer referenced, and forcing a memory collection. Counted so
    // the game's periodic clean-up can be observed.
    void unload_unused_assets() { ++unload_count_; }
    void collect_garbage() { ++collect_count_; }
    int unload_count() const { return unload_count_; }
    int collect_count() const { return collect_count_; }

    std::function<void(const std::string&)> log_info;  // set by the engine

  private:
    bool quit_requested_ = false;
    std::vector<std::string> opened_urls_;
    LinkOpener* opener_ = nullptr;
    std::string identifier_;
    PlatformKind platform_ = PlatformKind::Desktop;
    std::string streaming_assets_;
    std::string assets_;
    bool never_sleep_ = false;
    int unload_count_ = 0;
    int collect_count_ = 0;
};

}  // namespace rr::platform
