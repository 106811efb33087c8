#pragma once
// The kinds of piece the missions of "GamePlay" are made of, and how each behaves: the
// levels themselves (where each piece stands, its size, label and cut-scene) are data,
// read from assets/levels/ by the level loader.

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "mission/level_data.hpp"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace rr::scenes::gameplay {

inline constexpr int kLevelCount = levels::kLevelCount;
inline constexpr int kRescueChildren = levels::kRescueChildren;
inline constexpr int kRobotLooks = 5;
inline constexpr int kCarriedOnRobot = 12;  // level 8 also uses entries 10 and 11

// Gives child `o` of rescue level `level` (already named and placed) what its piece is
// made of: trigger volumes, markers, looks, figures and the cut-scene director.
void fill_piece(platform::GameObject& o, const levels::Piece& piece);

// The town round the missions under one root "Town": roads, and the solid buildings,
// trees, lamps, fences and named places, each a unit shape scaled to its size with a
// non-trigger box the robot and the car stop against.
void build_town(platform::Scene& scene, const levels::LevelSet& set);

// Where the car-reset button puts the car in the stored mode and level: on the rescue
// level's road, or in the yard where the car stands during a race.
glm::vec3 car_reset_spot(const levels::LevelSet& set, int mode, int level);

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

}  // namespace rr::scenes::gameplay
