#pragma once
// Virtual input: named axes and buttons that the touch kit, the console or a test holds.

#include <map>
#include <string>
#include <string_view>

namespace rr::platform {

class Input {
  public:
    void set_axis(std::string_view name, float value) { axes_[std::string(name)] = value; }
    float axis(std::string_view name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }
    void set_button(std::string_view name, bool down) { buttons_[std::string(name)] = down; }
    bool button(std::string_view name) const {
        auto it = buttons_.find(name);
        return it != buttons_.end() && it->second;
    }
    const std::map<std::string, float, std::less<>>& axes() const { return axes_; }
    void clear() {
        axes_.clear();
        buttons_.clear();
    }

  private:
    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> buttons_;
};

}  // namespace rr::platform
