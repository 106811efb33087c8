#pragma once
// The virtual input axes the game reads, with the way each one moves things; `axis`
// accepts only these names and `help` lists them, with the window's keys that hold them.

#include <string_view>
#include <vector>

namespace rr::app {

struct AxisInfo {
    std::string_view name;
    std::string_view meaning;
};

const std::vector<AxisInfo>& known_axes();
bool is_known_axis(std::string_view name);

// The keys of the window (--window), as `help` lists them: the key labels, and what they do.
struct KeyInfo {
    std::vector<std::string_view> keys;
    std::string_view meaning;
};
const std::vector<KeyInfo>& window_keys();

}  // namespace rr::app
