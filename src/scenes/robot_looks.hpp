#pragma once
// The robot looks a player can choose, shared by the vehicle selection (which sells them)
// and the mission (which shows the chosen one). The first five also have their own
// head and body paint in the mission; the others wear the robot's plain paint.

#include <glm/vec4.hpp>

#include <array>

namespace rr::scenes {

// How a look's model is built: its head and body paint, and the parts it wears over
// them, painted in its accent colour (or, for the lights, its glow).
struct RobotLookModel {
    glm::vec4 head, body, accent, glow;
    std::array<const char*, 3> parts;  // mesh names; nullptr for none
};

struct RobotLook {
    const char* name;
    int price;  // coins
    const char* sound;
    const char* stats;  // the card shown beside the model
    RobotLookModel model;
};

inline constexpr std::array<RobotLook, 9> kRobotLookCatalogue = {{
    {"Steel", 0, "robot-steel", "Speed 6  Armour 6  Flight 5",
     {{0.80f, 0.82f, 0.85f, 1}, {0.55f, 0.58f, 0.62f, 1}, {0.25f, 0.35f, 0.55f, 1}, {0.3f, 0.8f, 1.0f, 1}, {"RobotVisorBand", "RobotChestLight", nullptr}}},
    {"Blaze", 150, "robot-blaze", "Speed 8  Armour 5  Flight 6",
     {{0.95f, 0.35f, 0.20f, 1}, {0.70f, 0.15f, 0.10f, 1}, {1.0f, 0.8f, 0.1f, 1}, {1.0f, 0.9f, 0.3f, 1}, {"RobotCrest", "RobotShoulders", "RobotVisorBand"}}},
    {"Volt", 300, "robot-volt", "Speed 9  Armour 4  Flight 7",
     {{1.00f, 0.85f, 0.10f, 1}, {0.25f, 0.25f, 0.25f, 1}, {0.2f, 0.9f, 1.0f, 1}, {0.4f, 1.0f, 1.0f, 1}, {"RobotAntennae", "RobotChestLight", "RobotBoots"}}},
    {"Frost", 450, "robot-frost", "Speed 6  Armour 9  Flight 5",
     {{0.60f, 0.85f, 1.00f, 1}, {0.15f, 0.35f, 0.75f, 1}, {0.95f, 0.98f, 1.0f, 1}, {0.7f, 0.95f, 1.0f, 1}, {"RobotSpikes", "RobotShoulders", "RobotVisorBand"}}},
    {"Jungle", 600, "robot-jungle", "Speed 7  Armour 7  Flight 8",
     {{0.45f, 0.80f, 0.30f, 1}, {0.20f, 0.45f, 0.15f, 1}, {0.45f, 0.3f, 0.15f, 1}, {1.0f, 0.85f, 0.2f, 1}, {"RobotEars", "RobotJetpack", "RobotBoots"}}},
    {"Titan", 800, "robot-titan", "Speed 5  Armour 10  Flight 4",
     {{0.35f, 0.36f, 0.40f, 1}, {0.22f, 0.23f, 0.26f, 1}, {1.0f, 0.5f, 0.05f, 1}, {1.0f, 0.3f, 0.1f, 1}, {"RobotShoulders", "RobotBoots", "RobotChestLight"}}},
    {"Comet", 1000, "robot-comet", "Speed 10  Armour 5  Flight 9",
     {{0.95f, 0.95f, 0.98f, 1}, {0.45f, 0.25f, 0.75f, 1}, {1.0f, 0.55f, 0.1f, 1}, {1.0f, 0.7f, 0.2f, 1}, {"RobotJetpack", "RobotCrest", "RobotVisorBand"}}},
    {"Shadow", 1500, "robot-shadow", "Speed 9  Armour 8  Flight 8",
     {{0.12f, 0.12f, 0.15f, 1}, {0.25f, 0.1f, 0.3f, 1}, {0.55f, 0.1f, 0.15f, 1}, {1.0f, 0.1f, 0.15f, 1}, {"RobotHorns", "RobotVisorBand", "RobotShoulders"}}},
    {"Aurora", 2000, "robot-aurora", "Speed 10  Armour 10  Flight 10",
     {{1.0f, 0.6f, 0.8f, 1}, {0.1f, 0.6f, 0.6f, 1}, {1.0f, 0.82f, 0.3f, 1}, {0.7f, 1.0f, 0.9f, 1}, {"RobotHalo", "RobotJetpack", "RobotEars"}}},
}};

inline constexpr int kSelectableLooks = static_cast<int>(kRobotLookCatalogue.size());

}  // namespace rr::scenes
