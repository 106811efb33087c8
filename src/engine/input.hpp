#pragma once
// Virtual input: named axes and buttons that the touch kit, the console or a test holds.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace rr::platform {

class Input;

// An axis name that finds its place in the input once: controllers read their axes every
// physics step. It reads and assigns as the name it is.
class AxisName {
  public:
    AxisName(std::string name) : name_(std::move(name)) {}
    AxisName(const char* name) : name_(name) {}
    AxisName& operator=(std::string name) {
        name_ = std::move(name);
        found_ = {};
        return *this;
    }
    AxisName& operator=(const char* name) { return *this = std::string(name); }

    const std::string& str() const { return name_; }
    operator const std::string&() const { return name_; }
    operator std::string_view() const { return name_; }
    friend bool operator==(const AxisName& a, std::string_view b) { return a.name_ == b; }

  private:
    friend class Input;
    // Where the value was found, in which input and under which of its layouts.
    struct Found {
        const Input* input = nullptr;
        std::uint64_t layout = 0;
        const float* value = nullptr;  // none: not held yet
    };
    std::string name_;
    mutable Found found_;
};

class Input {
  public:
    Input() = default;
    Input(const Input& o) : axes_(o.axes_), buttons_(o.buttons_) {}
    Input& operator=(const Input& o) {
        axes_ = o.axes_;
        buttons_ = o.buttons_;
        layout_ = next_layout();
        return *this;
    }

    void set_axis(std::string_view name, float value) {
        auto it = axes_.find(name);
        if (it != axes_.end()) {
            it->second = value;
            return;
        }
        axes_.emplace(std::string(name), value);
        layout_ = next_layout();
    }
    float axis(std::string_view name) const {
        auto it = axes_.find(name);
        return it == axes_.end() ? 0.0f : it->second;
    }
    // The same as axis(name), without the search once the name has been found.
    float read(const AxisName& a) const {
        if (a.found_.input != this || a.found_.layout != layout_) {
            auto it = axes_.find(a.name_);
            a.found_ = {this, layout_, it == axes_.end() ? nullptr : &it->second};
        }
        return a.found_.value ? *a.found_.value : 0.0f;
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
        layout_ = next_layout();
    }

  private:
    // Numbers the sets of axes over the whole program: a name found under one is where it
    // was while the number stays (axes are added, or all cleared, never one removed).
    static std::uint64_t next_layout() {
        static std::atomic<std::uint64_t> layouts{0};
        return layouts.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::map<std::string, float, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> buttons_;
    std::uint64_t layout_ = next_layout();
};

}  // namespace rr::platform
