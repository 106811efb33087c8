#include "app/axes.hpp"

#include <algorithm>

namespace rr::app {

// On foot the stick steers by the robot camera's view, which faces north until "Look X"
// turns it (the trailing camera faces the robot's heading instead); in the car it is the
// car's own throttle and steering. North is up on the map.
const std::vector<AxisInfo>& known_axes() {
    static const std::vector<AxisInfo> axes = {
        {"Horizontal",
         "on foot +1 walks right (east while the camera faces north), -1 left; in the car +1 "
         "steers right, -1 left"},
        {"Vertical",
         "on foot +1 walks ahead (north while the camera faces north), -1 back; in the car +1 "
         "is full throttle, 0 brakes, -1 reverses"},
        {"Sprint", "above 0.5 the robot sprints while it walks and the run button is up"},
        {"Lift", "while flying +1 climbs, -1 sinks"},
        {"Jump", "rising above 0.5 jumps once, as a tap on the jump button does"},
        {"Look X", "turns the robot camera: + to the right (clockwise seen from above)"},
        {"Look Y", "tilts the robot camera: + lowers it to look up, - raises it"},
    };
    return axes;
}

bool is_known_axis(std::string_view name) {
    const auto& axes = known_axes();
    return std::any_of(axes.begin(), axes.end(), [&](const AxisInfo& a) { return a.name == name; });
}

}  // namespace rr::app
