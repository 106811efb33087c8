#pragma once
// The content of the thirty missions of "GamePlay", as tables: where each level sits in
// the town, its time limit, its opening line, and the pieces placed under its level
// root. The scene builder turns these into objects; level design happens here.

#include "engine/game_object.hpp"

#include <glm/vec4.hpp>

#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace rr::scenes::gameplay {

inline constexpr int kLevelCount = 10;
// Children of a rescue level root: 0 is the start marker, 1 to 12 the mission steps.
inline constexpr int kRescueChildren = 13;
inline constexpr int kRobotLooks = 5;
inline constexpr int kCarriedOnRobot = 12;  // level 8 also uses entries 10 and 11

// One object under a level root, at its child index.
struct LevelPiece {
    int child = 1;  // 1 to 12 (rescue) or 1 to 3 (race)
    std::string name;
    glm::vec3 at{0.0f};  // relative to the level root
    bool shown = false;  // at scene start
    // Further content (trigger volumes, markers, figures); may be empty.
    std::function<void(platform::GameObject&)> fill;
};

// A level of modes 1 and 3 (people and animals share the roots).
struct RescueLevel {
    std::string place;       // where in town, for the console and level designers
    glm::vec3 start{0.0f};   // the level root and its start marker (child 0)
    float start_yaw = 0.0f;  // degrees
    glm::vec3 car{0.0f};     // where its cut-scene parks the car (carPositions)
    float car_yaw = 0.0f;
    glm::vec3 robot_back{0.0f};  // where the robot leaves the car (RoboPositions)
    float robot_back_yaw = 0.0f;
    glm::vec3 victim{0.0f};          // where the people or animals of the level wait
    glm::vec3 car_reset{0.0f};       // where the car-reset button puts the car
    std::vector<LevelPiece> pieces;  // children 1 to 12 not listed are empty placeholders
    // The children that hold the person (mode 1) and the animal (mode 3) waiting at
    // `victim`: each is one that the pick-up hides, so the figure leaves with it.
    int person_holder = 3;
    int animal_holder = 3;
};

// A level of mode 2: a race on foot against a runner.
struct RaceLevel {
    std::string place;
    std::vector<glm::vec3> route;  // from the start line to the finish, world points
    float opponent_seconds = 0;    // how long the runner takes over the route
};

// Seconds of each level's countdown, by level index (all modes).
extern const std::array<int, kLevelCount> kPlayTime;

extern const std::array<std::string, kLevelCount> kRescueLines;  // mode 1
extern const std::string kRaceLine;                              // mode 2
extern const std::string kAnimalLine;                            // mode 3
extern const std::array<std::string, kLevelCount> kTutorialTexts;
extern const std::string kObjectiveText;

const std::array<RescueLevel, kLevelCount>& rescue_levels();

// Where the car-reset button puts the car in the stored mode and level: on the rescue
// level's road, or in the yard where the car stands during a race.
glm::vec3 car_reset_spot(int mode, int level);
const std::array<RaceLevel, kLevelCount>& race_levels();

// The objects a rescue level's pieces are made of.
void make_trigger(platform::GameObject& o, glm::vec3 size);  // a TriggerManager volume
void make_marker(platform::GameObject& o, std::string label, glm::vec4 colour, bool shown = true);
// What a piece looks like: a mesh renderer of the named shape with a material of its own
// in `colour`. A "TriggerZone" spans the object's trigger volume.
void dress(platform::GameObject& o, std::string mesh, glm::vec4 colour);
// The glowing zone of a trigger volume, in its marker's colour.
void show_zone(platform::GameObject& o, glm::vec4 colour);
// The shape of a figure with that avatar: people and runners, or animals.
void dress_figure(platform::GameObject& o, const std::string& avatar);

// How far the minimap reaches in a race: the whole course, so that the finish is on it
// from the start line (the longest race's finish is some 610 m away in a straight line).
inline constexpr float kRaceMapRange = 650.0f;

// Seconds from the level's start to the end step of its cut-scene.
inline constexpr double kCutSceneSeconds = 3.0;

// Points the town traffic drives around, one loop per car.
const std::vector<std::vector<glm::vec3>>& traffic_loops();

}  // namespace rr::scenes::gameplay
