/*
 * Turns one decision per frame into finger actions. A tap goes straight to its button, a go is
 * handed to drive or fly_or_walk by the steering in the view, and wait and done ask nothing of the
 * fingers. The only state kept between calls is car_moving_at_, the time the car was last known to
 * move, with a negative value meaning that no drive is being timed.
 */
#include "bot/pilot.hpp"

#include "bot/screen.hpp"
#include "bot/steering.hpp"
#include "engine/game_object.hpp"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace rr::bot {

namespace {

bool tappable(const platform::Ref<platform::GameObject>& button) {
    const platform::GameObject* o = button.get();
    return o && o->active_in_hierarchy() && takes_tap_now(*o);
}

}  // namespace

void Pilot::act(const Decision& d, const View& v, const Controls& c, Hands& hands, double now) {
    switch (d.kind) {
        case Decision::Kind::tap:
            if (d.button) hands.tap(*d.button);
            break;
        case Decision::Kind::go:
            if (v.steering == Steering::car)
                drive(d.target, v, c, hands, now);
            else
                fly_or_walk(d.target, d.hurry, v, c, hands);
            break;
        case Decision::Kind::wait:
        case Decision::Kind::done:
            break;
    }
    // Any frame not spent driving clears the stall timer, so time spent reading or walking never
    // counts as the car standing stuck.
    if (d.kind != Decision::Kind::go || v.steering != Steering::car) car_moving_at_ = -1.0;
}

void Pilot::fly_or_walk(const Target& t, bool hurry, const View& v, const Controls& c,
                        Hands& hands) {
    const float far = glm::length(glm::vec2(t.at.x - v.robot.x, t.at.z - v.robot.z));
    const bool high = t.zone && t.bottom > v.robot.y + kReach;
    if (!v.flying && (high || far > kFlyBeyond) && tappable(c.take_off)) hands.tap(*c.take_off);
    if (v.flying) {
        // Feet a metre below the zone's centre puts the robot in the middle of it; over
        // the ground a metre up.
        const float aim = t.zone ? std::max(0.0f, t.at.y - 1.0f) : 1.0f;
        if (const float lift = lift_towards(v.robot.y, aim); lift != 0.0f) hands.hold(c.lift, lift);
    }
    // Rising to a high zone first: passing beneath it would not count.
    const bool climbing = v.flying && high && v.robot.y + 2.0f < t.bottom && far < 6.0f;
    // With a zone bottom at 10 m and less than 6 m away, a robot at 7 m holds still and rises;
    // from 8 m up it moves in.
    const glm::vec2 stick = climbing ? glm::vec2(0.0f) : walk_stick(v.robot, t.at, v.heading);
    if (stick != glm::vec2(0.0f)) hands.hold_stick(c.robot_stick, stick);
    if (hurry && far > kSprintBeyond) hands.hold(c.sprint, 1.0f);
}

void Pilot::drive(const Target& t, const View& v, const Controls& c, Hands& hands, double now) {
    const CarStick s = drive_at(v.car, v.car_forward, v.car_speed, t.at);
    hands.hold_stick(c.car_stick, {s.steer, s.throttle});
    // A negative time means the drive has just begun, so a car starting from rest gets the full 3
    // s.
    if (std::fabs(v.car_speed) > 0.5f || car_moving_at_ < 0.0) car_moving_at_ = now;
    if (now - car_moving_at_ > kStuckSeconds && tappable(c.car_reset)) {
        hands.tap(*c.car_reset);
        // Restarting the timer gives the reset another 3 s to work before it is tapped again.
        car_moving_at_ = now;
    }
}

}  // namespace rr::bot
