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
        {"Fly",
         "rising above 0.5 takes off, or lands while flying, as a tap on the flight button "
         "does"},
        {"Look X", "turns the robot camera: + to the right (clockwise seen from above)"},
        {"Look Y", "tilts the robot camera: + lowers it to look up, - raises it"},
        {"Scroll",
         "moves the long text on top (the privacy notice) N lines on, or back when negative; "
         "taken once moved"},
    };
    return axes;
}

const std::vector<KeyInfo>& window_keys() {
    static const std::vector<KeyInfo> keys = {
        {{"W", "Up", "S", "Down"}, "Vertical: walk ahead and back, or throttle and brake"},
        {{"A", "Left", "D", "Right"}, "Horizontal: walk left and right, or steer"},
        {{"Shift"}, "Sprint"},
        {{"Space"}, "Jump (through the jump button)"},
        {{"F"}, "Fly: take off, or land (through the flight button)"},
        {{"E", "Q"}, "Lift up and down while flying"},
        {{"Page Down", "Page Up", "End", "Home"},
         "Scroll: the long text on top a page on or back, or to its end or start"},
        {{"`", "F1"}, "open the console in the terminal, and close it again"},
    };
    return keys;
}

bool is_known_axis(std::string_view name) {
    const auto& axes = known_axes();
    return std::any_of(axes.begin(), axes.end(), [&](const AxisInfo& a) { return a.name == name; });
}

}  // namespace rr::app
