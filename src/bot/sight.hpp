#pragma once
// What a player sees of a mission, read afresh every frame: what the stick steers (the
// robot, the car or nothing), where the robot, the car and the rival runner are, the
// zones in sight and the minimap's markers, whether someone rides along, and what the
// screen shows (the dialogue line, a close button that takes a tap, the fade, the end
// panels). Nothing here changes the game.

#include "engine/object.hpp"
#include "kit/car_controller.hpp"
#include "kit/minimap.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "kit/robot_controller.hpp"
#include "engine/ui/ui.hpp"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

namespace rr::platform {

class Collider;
class Engine;

}  // namespace rr::platform

namespace rr::bot {

// What a place in the town is for, as its glowing zone or its minimap symbol tells.
enum class Place { parking, pick_up, delivery, help, car, finish };
const char* place_name(Place p);

struct Target {
    Place place;
    glm::vec3 at{0.0f};   // a zone's centre; a minimap marker's spot on the ground
    float bottom = 0.0f;  // the zone's lowest point (a marker's: its own height)
    bool zone = true;     // seen as a zone, not only as a marker on the minimap
};

enum class Steering { none, robot, car };
enum class Ending { none, won, lost };

struct View {
    Steering steering = Steering::none;
    glm::vec3 robot{0.0f};
    glm::vec3 heading{0, 0, 1};  // where the robot camera looks, flat on the ground
    bool flying = false;
    glm::vec3 car{0.0f};
    glm::vec3 car_forward{0, 0, 1};
    float car_speed = 0.0f;
    bool carrying = false;          // a victim rides on the robot
    bool passenger_in_car = false;  // a victim rides in the car
    std::vector<Target> targets;
    std::optional<glm::vec3> runner;         // the rival of a race, while it is on the course
    std::string dialogue;                    // the line on the dialogue panel while it is up
    platform::GameObject* closer = nullptr;  // a close button that takes a tap now
    bool faded = false;                      // the hand-over fade covers the screen
    Ending ending = Ending::none;
};

// The on-screen controls a player steers with.
struct Controls {
    platform::Ref<platform::OnScreenControl> robot_stick, sprint, lift, car_stick;
    platform::Ref<platform::GameObject> take_off, land, car_reset;
};

class Sight {
  public:
    // Zones further than this are hidden by the town; the minimap still shows their
    // markers.
    static constexpr float kRange = 80.0f;

    // Finds what the loaded mission scene shows, once; false when it is no mission.
    bool open(platform::Engine& engine);
    bool is_open() const { return bool(robot_); }

    View look() const;
    // The same, into `v`: its lists keep the room they had, so a look every frame allocates
    // nothing once they are big enough.
    void look(View& v) const;
    const Controls& controls() const { return controls_; }

  private:
    struct Zone {
        platform::Ref<platform::Collider> collider;
        Place place;
    };
    struct Marker {
        platform::Ref<platform::MinimapMarker> marker;
        Place place;
    };
    void see_zones(View& v, glm::vec3 eye) const;
    void see_markers(View& v) const;
    Ending ending() const;

    platform::Engine* engine_ = nullptr;
    platform::Ref<platform::RobotController> robot_;
    platform::Ref<platform::CarController> car_;
    platform::Ref<platform::Minimap> minimap_;
    std::vector<Zone> zones_;
    std::vector<Marker> markers_;
    std::vector<platform::Ref<platform::GameObject>> carried_, in_car_, runners_, closers_;
    platform::Ref<platform::GameObject> chatting_, fade_, won_, finished_, failed_;
    platform::Ref<platform::Text> dialogue_;
    Controls controls_;
    // What was shown under the last count of scene edits (the zones and markers, and the
    // close button that took a tap): the scene seldom changes from one look to the next.
    void see_shown() const;
    mutable std::vector<const Zone*> shown_zones_;
    mutable std::vector<const Marker*> shown_markers_;
    mutable platform::Ref<platform::GameObject> closer_;
    mutable std::uint64_t seen_at_ = 0;
    mutable bool seen_ = false;
};

}  // namespace rr::bot
