#include "scenes/gameplay_levels.hpp"

namespace rr::scenes::gameplay {

// Longer missions get more time; level 8 chains three rescues.
const std::array<int, kLevelCount> kPlayTime = {150, 180, 200, 210, 240, 260, 270, 300, 420, 360};

const std::array<std::string, kLevelCount> kRescueLines = {
    "Help! A boy fell into the old quarry. Drive to the marked spot, then walk down and carry "
    "him out.",
    "A worker is stuck on top of the water tower. Park near the tower, fly up to him and bring "
    "him back to the car.",
    "Flood on the riverside! An old man is stranded on his roof. Get him to the car before the "
    "water rises.",
    "Time to fly. A girl is trapped on the clock tower. Park at the square, take off and reach "
    "her.",
    "A cyclist crashed on the hill road. Drive up, carry him to the car and rush him to the "
    "clinic.",
    "Smoke over the factory! A guard is stuck inside. Park at the gate and get him out on foot.",
    "A hiker is lost in the pine woods. Follow the marker, find her and drive her home safely.",
    "The bridge has cracked and a driver is stuck in the middle. Park at the ramp and carry him "
    "across.",
    "Three kids are lost after the storm. Find the first one; the doctors in town will tell you "
    "where the others are.",
    "The stadium roof is coming down! A coach is trapped under the stands. This is your biggest "
    "rescue yet.",
};

const std::string kRaceLine =
    "Race day! Beat the runner to the finish flag. Sprint, jump and fly, but keep an eye on the "
    "clock.";

const std::string kAnimalLine =
    "Animals are in trouble all over town. Find the hurt one, carry it to the car and get it to "
    "the vet.";

const std::array<std::string, kLevelCount> kTutorialTexts = {
    "Drag the stick to walk. Tap JUMP to jump, and tap RUN to sprint while the power bar lasts.",
    "Tap the wings to take off. Hold the lift to climb, and tap LAND to come back down.",
    "Coins on the road are worth 10 each. Spend them on new robot looks.",
    "Stop the car inside the glowing zone and wait until the ring is full.",
    "Flying is fast, but the car carries passengers. Use both.",
    "Stuck? The reset button puts the car back on the road once every 10 seconds.",
    "Follow the minimap: the marker shows where to go next.",
    "Running drains the power bar; walk a little and it fills again.",
    "Hospitals can be full. Read the message and drive on to the next one.",
    "Every second counts. Pause any time with the pause button.",
};

const std::string kObjectiveText = "Complete the mission before the time runs out!";

// clang-format off
const std::array<RescueLevel, kLevelCount>& rescue_levels() {
    // place, start and heading, car spot, robot's spot out of the car, the victims' spot
    static const std::array<RescueLevel, kLevelCount> levels = {{
        {"North quarry",   {   0, 0,    0},   0, {   6, 0,    4},   0, {   0, 0,   90},   0, {  20, 0,  120}, {}},
        {"Water tower",    { 120, 0,   40},  90, { 124, 0,   46},  90, { 210, 0,   40},  90, { 240, 0,   60}, {}},
        {"Riverside",      {-150, 0,   80}, 180, {-144, 0,   84}, 180, {-150, 0,  -10}, 180, {-170, 0,  -40}, {}},
        {"Clock square",   {  60, 0, -160},   0, {  66, 0, -156},   0, {  60, 0,  -70},   0, {  60, 0,  -40}, {}},
        {"Hill road",      { -90, 0, -120}, 270, { -84, 0, -116}, 270, {-180, 0, -120}, 270, {-210, 0, -100}, {}},
        {"Factory gate",   { 200, 0,  -60}, 180, { 206, 0,  -56}, 180, { 200, 0, -150}, 180, { 220, 0, -180}, {}},
        {"Pine woods",     {-220, 0,  -20},   0, {-214, 0,  -16},   0, {-220, 0,   70},   0, {-250, 0,  110}, {}},
        {"Cracked bridge", { 150, 0,  180}, 270, { 156, 0,  184}, 270, {  60, 0,  180}, 270, {  20, 0,  190}, {}},
        {"Storm streets",  { -60, 0,  220},  90, { -54, 0,  224},  90, {  30, 0,  220},  90, {  60, 0,  240}, {}},
        {"Stadium",        { 260, 0,  120},   0, { 266, 0,  124},   0, { 260, 0,  210},   0, { 280, 0,  250}, {}},
    }};
    return levels;
}

const std::array<RaceLevel, kLevelCount>& race_levels() {
    // The first race is a guided run: the runner jogs, and the clock is the real rival.
    // place, route from the start line to the finish, the runner's time over it
    static const std::array<RaceLevel, kLevelCount> levels = {{
        {"Quarry loop",   {{0, 0, -40}, {0, 0, 60}, {80, 0, 60}, {80, 0, 160}, {140, 0, 160}}, 170},
        {"Harbour run",   {{100, 0, -200}, {100, 0, -80}, {200, 0, -80}, {200, 0, 40}, {300, 0, 40}}, 100},
        {"Old town",      {{-60, 0, -200}, {-160, 0, -200}, {-160, 0, -60}, {-280, 0, -60}, {-280, 0, 60}}, 105},
        {"Market dash",   {{40, 0, 260}, {160, 0, 260}, {160, 0, 140}, {300, 0, 140}, {300, 0, 20}}, 110},
        {"Hill climb",    {{-100, 0, 300}, {-100, 0, 180}, {-220, 0, 180}, {-220, 0, 60}, {-340, 0, 60},
                           {-340, 0, -60}}, 125},
        {"Factory line",  {{300, 0, -240}, {180, 0, -240}, {180, 0, -120}, {40, 0, -120}, {40, 0, 0},
                           {-80, 0, 0}}, 125},
        {"Forest trail",  {{-300, 0, -300}, {-300, 0, -160}, {-160, 0, -160}, {-160, 0, -20}, {0, 0, -20},
                           {0, 0, 120}}, 140},
        {"Bridge sprint", {{340, 0, 300}, {340, 0, 160}, {200, 0, 160}, {200, 0, 300}, {60, 0, 300},
                           {60, 0, 160}}, 135},
        {"Storm chase",   {{-340, 0, 260}, {-200, 0, 260}, {-200, 0, 120}, {-60, 0, 120}, {-60, 0, -40},
                           {80, 0, -40}, {80, 0, -180}}, 160},
        {"Grand prix",    {{0, 0, -320}, {140, 0, -320}, {140, 0, -180}, {280, 0, -180}, {280, 0, -40},
                           {380, 0, -40}, {380, 0, 100}}, 150},
    }};
    return levels;
}
// clang-format on

const std::vector<std::vector<glm::vec3>>& traffic_loops() {
    static const std::vector<std::vector<glm::vec3>> loops = {
        {{-200, 0, -200}, {200, 0, -200}, {200, 0, 200}, {-200, 0, 200}},
        {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}},
        {{-300, 0, 0}, {300, 0, 0}},
        {{0, 0, -300}, {0, 0, 300}},
    };
    return loops;
}

}  // namespace rr::scenes::gameplay
