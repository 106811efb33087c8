#pragma once
// The prize-wheel mini-game kit: a wheel of named rewards in order, and an event raised
// with a reward's index when the player collects it.

#include "engine/component.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rr::platform {

// Listeners bound in the scene, called in the order they were added.
template <class... Args>
class KitEvent {
  public:
    void add_listener(std::function<void(Args...)> fn) { listeners_.push_back(std::move(fn)); }
    std::size_t listener_count() const { return listeners_.size(); }
    void invoke(Args... args) const {
        // A listener may bind more: run the ones there were.
        auto listeners = listeners_;
        for (auto& fn : listeners) fn(args...);
    }

  private:
    std::vector<std::function<void(Args...)>> listeners_;
};

struct PrizeWheelReward {
    std::string name;
};

class PrizeWheelGame : public Component {
  public:
    std::vector<PrizeWheelReward> rewards;
    KitEvent<std::int32_t> reward_collected;

    // The player collects reward `index`: the event carries the index. An index that is
    // no reward of the wheel is logged and raises nothing.
    void collect(std::int32_t index);
};

}  // namespace rr::platform

#include "engine/object.hpp"
#include "engine/assets.hpp"
#include "engine/ui/ui.hpp"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace rr::platform {

// A prize wheel's face as the player sees it, drawn below the screens at `centre` of the
// reference screen. The face is this object, turned in its x-y plane; its sectors are its
// children with a 2D polygon collider, each drawn as that polygon in a colour of
// `sector_colours` by turn, with the pictures and texts of the sector's children laid over
// it along the radius, turned with the face. The pointers are drawn at the rim, in the
// direction of their tips, while their `shown_with` object is shown. Once the face has
// turned and come to rest, the sectors under the pointers are lit: what the turn paid.
class WheelFace : public Component {
  public:
    struct Pointer {
        Ref<GameObject> tip;
        Ref<GameObject> shown_with;
    };
    glm::vec2 centre{640, 360};
    float pixels_per_unit = 100.0f;  // reference pixels per unit of the face's plane
    float radius = 2.0f;             // of the face, in its plane's units
    std::vector<glm::vec4> sector_colours{{0.95f, 0.75f, 0.2f, 1}, {0.2f, 0.45f, 0.8f, 1}};
    glm::vec4 rim_colour{0.25f, 0.12f, 0.05f, 1};
    glm::vec4 pointer_colour{0.9f, 0.1f, 0.15f, 1};
    std::vector<Pointer> pointers;

    void update() override;

    // The face's turn in its plane, degrees anticlockwise.
    float angle() const;
    // It has turned during this visit and has not moved since the last frame.
    bool resting_after_turn() const { return turned_ && !moving_; }

  private:
    float last_angle_ = 0.0f;
    bool seen_ = false, turned_ = false, moving_ = false;
};

// The pictures of the prizes, drawn by our own code once and shared: a gold coin, a green
// gem, a blue diamond, a gift box and an empty plate.
enum class PrizePicture { Coin, Gem, Diamond, Gift, Nothing };
std::shared_ptr<Texture> prize_picture(PrizePicture kind);
std::shared_ptr<Sprite> prize_sprite(PrizePicture kind);

}  // namespace rr::platform
