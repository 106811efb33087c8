#pragma once
// The boolean remote values the menus read, in one place the scenes wire. Until the remote
// values are part of the build the local default answers every switch with its registered
// default, false.

#include <memory>
#include <string_view>

namespace rr::menus {

class RemoteSwitches {
  public:
    virtual ~RemoteSwitches() = default;
    virtual bool get(std::string_view parameter) = 0;
};

// `given`, or the local default when none was wired.
RemoteSwitches& switches_or_default(const std::shared_ptr<RemoteSwitches>& given);

}  // namespace rr::menus
