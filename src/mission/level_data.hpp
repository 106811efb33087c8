#pragma once
// The content of the thirty missions as data: where each level sits in the town, its
// pieces, its cut-scene, its time limit and its texts, read from the JSON files under
// assets/levels/ when the mission scene is built (and parsed again only when they change).
// The scene builder gives each kind of piece its behaviour; everything a level designer
// changes lives in the files.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rr::levels {

inline constexpr int kLevelCount = 10;
// Children of a rescue level root: 0 is the start marker, 1 to 12 the mission steps.
inline constexpr int kRescueChildren = 13;

// Somebody or something in a cut-scene, in the order they are made (the steps address
// them by child index).
struct CastMember {
    enum class Kind { Director, Figure, Walker, Camera };
    Kind kind = Kind::Figure;
    std::string name;    // figures and walkers
    std::string avatar;  // figures and walkers
    glm::vec3 at{0.0f};  // relative to the cut-scene
    glm::vec3 to{0.0f};  // a walker's way, from `at`
    bool shown = true;
    bool shaking = false;  // the camera
};

struct Cue {
    double at = 0.0;
    std::string step;  // an AnimationController step by name
};

// One object under a rescue level root, at its child index.
struct Piece {
    enum class Kind { Zone, Building, Coins, Spot, CutScene };
    Kind kind = Kind::Zone;
    int child = 1;  // 1 to 12
    std::string name;
    glm::vec3 at{0.0f};  // relative to the level root
    bool shown = false;  // at scene start
    // A zone: a trigger volume with a minimap marker and a glowing pad.
    glm::vec3 size{0.0f};
    std::string label;  // the minimap marker's (zones and buildings)
    glm::vec4 colour{1.0f};
    bool marker_shown = true;
    // A building: the trigger at its door.
    std::string door;
    glm::vec3 door_size{0.0f};
    // Coins, relative to the piece.
    std::vector<glm::vec3> coins;
    // A spot where a victim waits.
    bool marked = false;
    std::string avatar;  // a figure standing there; empty for none
    // A cut-scene.
    std::vector<Cue> cues;
    bool director_on_root = false;  // the cut-scene object directs itself
    std::vector<CastMember> cast;
};

// A level of modes 1 and 3 (people and animals share the roots).
struct RescueLevel {
    std::string place;
    std::string line;  // the opening line of mode 1
    int time_limit = 0;
    glm::vec3 start{0.0f};  // the level root and its start marker
    float start_yaw = 0.0f;
    glm::vec3 car{0.0f};  // where its cut-scene parks the car
    float car_yaw = 0.0f;
    glm::vec3 robot_back{0.0f};  // where the robot leaves the car
    float robot_back_yaw = 0.0f;
    glm::vec3 victim{0.0f};     // where the people or animals of the level wait
    glm::vec3 car_reset{0.0f};  // where the car-reset button puts the car
    // The children that hold the person (mode 1) and the animal (mode 3): each is one
    // that the pick-up hides, so the figure leaves with it.
    int person_holder = 3;
    int animal_holder = 3;
    std::vector<Piece> pieces;  // children 1 to 12 not listed are empty placeholders
};

// A level of mode 2: a race on foot against a runner.
struct RaceLevel {
    std::string place;
    int time_limit = 0;
    std::vector<glm::vec3> route;  // from the start line to the finish, world points
    float runner_seconds = 0.0f;   // how long the runner takes over the route
};

// A piece of the town round the missions: something laid on the ground that the robot and
// the car pass over (a road, water, a bridge), or something solid they stop against (a
// building, a tree, a pine, a lamp, a fence, one of the places the lines name, a boat).
struct TownPiece {
    enum class Kind { Road, Building, Tree, Lamp, Fence, Place, Pine, Water, Bridge };
    Kind kind = Kind::Building;
    std::string mesh;     // the shape the renderer draws
    std::string name;     // of the object: the kind's, or the place's own
    glm::vec3 at{0.0f};   // world, on the ground
    float yaw = 0.0f;     // degrees
    glm::vec3 size{1.0f};  // footprint and height (a road's width, thickness and length)
    bool solid() const { return kind != Kind::Road && kind != Kind::Water && kind != Kind::Bridge; }
};

struct LevelSet {
    // missions.json: what every mode shares.
    std::string objective;
    std::vector<std::string> tutorials;  // one per level
    glm::vec3 race_car{0.0f};            // the yard where the car stands during a race
    glm::vec3 race_car_reset{0.0f};      // and where its reset button puts it
    std::vector<std::vector<glm::vec3>> traffic;  // loops the town traffic drives
    // rescue.json: modes 1 and 3.
    std::string animal_line;
    std::vector<RescueLevel> rescue;
    // race.json: mode 2.
    std::string race_line;
    std::vector<RaceLevel> race;
    // town.json: the roads and the solid town, and how far the solids keep from the way
    // between any two places a level uses (its legs) and from the places themselves.
    std::vector<TownPiece> town;
    float leg_gap = 0.0f;
    float place_gap = 0.0f;

    // The time limits of the mode's levels (the rescue file's for modes 1 and 3).
    std::vector<int> time_limits(int mode) const;
};

// The three files inside the levels folder.
inline constexpr const char* kMissionsFile = "missions.json";
inline constexpr const char* kRescueFile = "rescue.json";
inline constexpr const char* kRaceFile = "race.json";
inline constexpr const char* kTownFile = "town.json";

// Each reads one file's text into its part of `out`. False, with one line in `error`
// ("<where>: <field>: <why>"), at the first field that is missing, of the wrong kind or
// out of range; `out` may then hold part of the file.
bool parse_missions(std::string_view text, const std::string& where, LevelSet& out,
                    std::string& error);
bool parse_rescue(std::string_view text, const std::string& where, LevelSet& out,
                  std::string& error);
bool parse_race(std::string_view text, const std::string& where, LevelSet& out,
                std::string& error);
bool parse_town(std::string_view text, const std::string& where, LevelSet& out,
                std::string& error);

// The four files of `folder`; nothing, with the line saying why, when one cannot be read
// or is refused.
std::optional<LevelSet> load_levels(const std::string& folder, std::string& error);

// The same, parsed once and kept for the rest of the run: later calls read the four files
// again and give the kept set while every text is the one it was parsed from (a file
// edited on disk is parsed afresh). A refusal is never kept, and gives its line every time.
std::shared_ptr<const LevelSet> shared_levels(const std::string& folder, std::string& error);

}  // namespace rr::levels
