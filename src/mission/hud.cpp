/*
 * Refreshes two parts of the mission screen by looking at the game each frame: the coin text
 * follows the settings store, and the car buttons follow the robot, the car and the fade. The
 * button handlers test position or parking again through the same helpers before they hand over to
 * a TriggerManager. GetOut depends on start, which collects the zones that parked_in searches.
 */
#include "mission/hud.hpp"

#include "engine/engine.hpp"
#include "engine/physics/physics.hpp"
#include "mission/my_game_manager.hpp"
#include "mission/trigger_manager.hpp"
#include "state/balance_keys.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rr {

namespace {

bool shown(const platform::Ref<platform::GameObject>& o) {
    return o && o->active_in_hierarchy();
}

void show(const platform::Ref<platform::GameObject>& o, bool on) {
    // Compares the object's own flag, not the hierarchy's: under a hidden parent the latter stays
    // false, and set_active would be called again each frame.
    if (o && o->active_self() != on) o->set_active(on);
}

}  // namespace

void CoinCounter::start() {
    if (platform::Text* t = text.get()) t->text.reserve(16);
}

void CoinCounter::update() {
    platform::Text* t = text.get();
    if (!t) return;
    const platform::SettingsStore& store = platform::prefs();
    if (store.version() == read_at_) return;  // nothing written since the last look
    read_at_ = store.version();
    const std::int64_t coins = store.get_int(prefkeys::kCoins, 0);
    if (coins == shown_) return;
    shown_ = coins;
    // A 64-bit value needs at most 20 characters with its sign. to_chars writes no terminator, so
    // the text is assigned from the range it returns.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, coins).ptr;
    t->text.assign(digits, end);
}

void CarDoor::start() {
    parkings_.clear();
    opened_ = false;
    for (const platform::Scene* scene : {engine().active_scene()})
        if (scene)
            scene->for_each_object([&](platform::GameObject& o) {
                if (o.name() != "Cube1") return;
                if (auto* t = o.get_component<TriggerManager>()) parkings_.emplace_back(*t);
            });
}

// Measures how far the robot is outside the box along each of its two ground axes and takes the
// larger. With half.x 1 and half.z 2, a robot 3.5 to the side and 4 along is 2.5 and 2 outside, so
// it is within a reach of 3. Inside the box both are 0.
bool CarDoor::robot_at_car() const {
    MyGameManager* m = MyGameManager::ins.get();
    if (!m || m->robot.empty() || !m->PickUpCarCollider) return false;
    const platform::GameObject* body = m->robot[0].get();
    const platform::GameObject* boarding = m->PickUpCarCollider.get();
    if (!body || !body->active_in_hierarchy() || !boarding->active_in_hierarchy()) return false;
    const auto* box = boarding_box_.on(*boarding);
    if (!box) return false;
    const platform::Collider::Bounds b = box->world_bounds();
    const glm::vec3 d = body->transform().position() - b.center;
    // Across the ground only: the robot may stand on a kerb or hover above the car.
    const float side = std::max(std::abs(glm::dot(d, b.axis[0])) - b.half.x, 0.0f);
    const float along = std::max(std::abs(glm::dot(d, b.axis[2])) - b.half.z, 0.0f);
    return std::max(side, along) <= reach;
}

// The edit count keeps the list of open zones fresh, and opened_ forces the first build whatever
// that count is. can_leave_car is asked on each call, since the car moves without a scene edit.
TriggerManager* CarDoor::parked_in() const {
    const std::uint64_t edits = platform::scene_edits();
    if (!opened_ || opened_at_ != edits) {
        open_parkings_.clear();
        for (const auto& p : parkings_)
            if (p && p->is_active_and_enabled()) open_parkings_.push_back(p);
        opened_at_ = edits;
        opened_ = true;
    }
    for (const auto& p : open_parkings_)
        if (TriggerManager* t = p.get(); t && t->can_leave_car()) return t;
    return nullptr;
}

void CarDoor::update() {
    MyGameManager* m = MyGameManager::ins.get();
    const bool fading = m && shown(m->fadePnnel);
    // The size test guards index 2. With no MyGameManager both buttons are hidden.
    const bool driving = m && m->carObjects.size() > 2 && shown(m->carObjects[2]);
    show(get_in, m && !fading && !driving && robot_at_car());
    show(get_out, m && !fading && driving);
    if (get_out)
        if (auto* b = get_out_button_.on(*get_out)) b->interactable = parked_in();
}

void CarDoor::GetIn() {
    MyGameManager* m = MyGameManager::ins.get();
    platform::GameObject* boarding = m ? m->PickUpCarCollider.get() : nullptr;
    TriggerManager* door = boarding ? boarding->get_component<TriggerManager>() : nullptr;
    // The robot may have moved since update last showed the button, so its position is tested
    // again at the press.
    if (!door || !robot_at_car()) {
        engine().log().info("CarDoor: the robot is not at the car");
        return;
    }
    door->board();
}

void CarDoor::GetOut() {
    TriggerManager* zone = parked_in();
    if (!zone) {
        engine().log().info("CarDoor: the car is not parked where the robot gets out");
        return;
    }
    zone->leave_car();
}

}  // namespace rr
