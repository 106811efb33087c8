/*
 * Lends out the wired switches, or a single shared fallback; a wired object must outlive the use
 * of its reference.
 */
#include "menus/remote_switches.hpp"

namespace rr::menus {

namespace {
class RegisteredDefaults : public RemoteSwitches {
  public:
    bool get(std::string_view) override { return false; }
};
}  // namespace

RemoteSwitches& switches_or_default(const std::shared_ptr<RemoteSwitches>& given) {
    static RegisteredDefaults defaults;
    return given ? *given : defaults;
}

}  // namespace rr::menus
