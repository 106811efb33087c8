#pragma once
// What the menu screens ask of the ad subsystem and of the remote values, in one place
// the scenes wire. Until those subsystems are part of the build the local default
// answers: each ad request is logged and skipped, as in a scene without an ad facade,
// and a remote switch reads its registered default, false.

#include <memory>
#include <string_view>

namespace rr::menus {

class MenuServices {
  public:
    virtual ~MenuServices() = default;
    // The ad facade's store links.
    virtual void RateUs() = 0;
    virtual void MoreApps() = 0;
    // The ad manager's rewarded video, which pays its coins when watched to the end.
    virtual void showRewardedVideoAd() = 0;
    // A boolean remote value by parameter name.
    virtual bool remote_bool(std::string_view parameter) = 0;
};

// The local default, shared by every screen.
std::shared_ptr<MenuServices> local_menu_services();

// `given`, or the local default when none was wired.
inline MenuServices& services_or_default(const std::shared_ptr<MenuServices>& given) {
    return given ? *given : *local_menu_services();
}

}  // namespace rr::menus
