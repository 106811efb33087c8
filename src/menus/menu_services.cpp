/*
 * Supplies the fallback MenuServices: an ad request ends in one log line, and remote_bool()
 * ignores its parameter.
 */
#include "menus/menu_services.hpp"

#include "platform/engine.hpp"

namespace rr::menus {

namespace {

class LocalMenuServices : public MenuServices {
  public:
    void RateUs() override { skipped("RateUs"); }
    void MoreApps() override { skipped("MoreApps"); }
    void showRewardedVideoAd() override { skipped("showRewardedVideoAd"); }
    bool remote_bool(std::string_view) override { return false; }

  private:
    static void skipped(const char* request) {
        platform::game_log().infof("no ad service in this build: {} skipped", request);
    }
};

}  // namespace

std::shared_ptr<MenuServices> local_menu_services() {
    // Built on the first call; the static keeps its own share, so the plain reference from
    // services_or_default() outlives the temporary pointer.
    static const auto services = std::make_shared<LocalMenuServices>();
    return services;
}

}  // namespace rr::menus
