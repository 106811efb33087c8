#pragma once
// The robot looks a player can choose, shared by the vehicle selection (which sells them)
// and the mission (which shows the chosen one). The first five also have their own
// head and body paint in the mission; the others wear the robot's plain paint.

#include <array>

namespace rr::scenes {

struct RobotLook {
    const char* name;
    int price;  // coins
    const char* sound;
    const char* stats;  // the card shown beside the model
};

inline constexpr std::array<RobotLook, 9> kRobotLookCatalogue = {{
    {"Steel", 0, "robot-steel", "Speed 6  Armour 6  Flight 5"},
    {"Blaze", 150, "robot-blaze", "Speed 8  Armour 5  Flight 6"},
    {"Volt", 300, "robot-volt", "Speed 9  Armour 4  Flight 7"},
    {"Frost", 450, "robot-frost", "Speed 6  Armour 9  Flight 5"},
    {"Jungle", 600, "robot-jungle", "Speed 7  Armour 7  Flight 8"},
    {"Titan", 800, "robot-titan", "Speed 5  Armour 10  Flight 4"},
    {"Comet", 1000, "robot-comet", "Speed 10  Armour 5  Flight 9"},
    {"Shadow", 1500, "robot-shadow", "Speed 9  Armour 8  Flight 8"},
    {"Aurora", 2000, "robot-aurora", "Speed 10  Armour 10  Flight 10"},
}};

inline constexpr int kSelectableLooks = static_cast<int>(kRobotLookCatalogue.size());

}  // namespace rr::scenes
