#pragma once
// The virtual input axes the game reads, with the way each one moves things; `axis`
// accepts only these names and `help` lists them.

#include <string_view>
#include <vector>

namespace rr::app {

struct AxisInfo {
    std::string_view name;
    std::string_view meaning;
};

const std::vector<AxisInfo>& known_axes();
bool is_known_axis(std::string_view name);

}  // namespace rr::app
