#include "bot/planner.hpp"

#include <glm/geometric.hpp>

#include <initializer_list>
#include <limits>

namespace rr::bot {

namespace {

enum class Situation { first_on_foot, on_foot, carrying, driving, driving_victim, racing };

struct Plan {
    Situation situation;
    std::string_view step;
    std::initializer_list<Place> places;  // the first kind in sight wins
};

// The usual order of a rescue (drive to the parking zone, fetch the victim on foot,
// bring it to the car or straight to help) and the race.
const Plan kPlans[] = {
    {Situation::first_on_foot, "board the car", {Place::car, Place::pick_up, Place::delivery}},
    {Situation::on_foot, "fetch the victim", {Place::pick_up, Place::delivery, Place::car}},
    {Situation::carrying, "bring the victim", {Place::delivery, Place::help, Place::car}},
    {Situation::driving, "drive to the parking zone", {Place::parking, Place::delivery}},
    {Situation::driving_victim, "drive to the drop-off", {Place::delivery, Place::parking}},
    {Situation::racing, "race to the finish", {Place::finish}},
};

float ground_distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// The nearest target of `place`, a zone in sight before a marker on the minimap.
const Target* nearest(const View& v, Place place, glm::vec3 from) {
    const Target* best = nullptr;
    float best_d = std::numeric_limits<float>::max();
    for (const Target& t : v.targets) {
        if (t.place != place) continue;
        // Any zone in sight beats a marker: the marker only says roughly where to go.
        const float d = ground_distance(t.at, from) + (t.zone ? 0.0f : 1e6f);
        if (d < best_d) {
            best = &t;
            best_d = d;
        }
    }
    return best;
}

bool sees(const View& v, Place place) {
    for (const Target& t : v.targets)
        if (t.place == place) return true;
    return false;
}

Situation situation(const View& v, bool drove) {
    if (sees(v, Place::finish)) return Situation::racing;
    if (v.steering == Steering::car)
        return v.passenger_in_car ? Situation::driving_victim : Situation::driving;
    if (v.carrying) return Situation::carrying;
    return drove ? Situation::on_foot : Situation::first_on_foot;
}

const Plan& plan_for(Situation s) {
    for (const Plan& p : kPlans)
        if (p.situation == s) return p;
    return kPlans[0];
}

}  // namespace

bool Planner::runner_threatens(const View& v, const Target& finish, double now) {
    if (!v.runner) return false;
    if (runner_seen_ && now > runner_seen_at_ + 0.5) {
        runner_speed_ =
            glm::length(*v.runner - *runner_seen_) / static_cast<float>(now - runner_seen_at_);
        runner_seen_.reset();
    }
    if (!runner_seen_) {
        runner_seen_ = v.runner;
        runner_seen_at_ = now;
    }
    if (runner_speed_ < 0.0f) return true;  // not yet seen running: take no chances
    // Straight at the line at its pace, the rival's best; against a walk of ours.
    constexpr float kWalkingPace = 4.0f;
    constexpr float kMargin = 10.0f;  // seconds
    const float its = ground_distance(*v.runner, finish.at) / std::max(runner_speed_, 0.1f);
    const float ours = ground_distance(v.robot, finish.at) / kWalkingPace;
    return its < ours + kMargin;
}

bool Planner::done_reading(const View& v, double now) {
    if (v.closer != reading_ || v.dialogue != read_) {
        reading_ = v.closer;
        read_ = v.dialogue;
        read_since_ = now;
    }
    return now - read_since_ >= kReadSeconds;
}

Decision Planner::decide(const View& v, double now) {
    Decision d;
    if (v.ending != Ending::none) {
        d.kind = Decision::Kind::done;
        d.step = v.ending == Ending::won ? "won" : "lost";
        return d;
    }
    if (v.closer) {
        if (!done_reading(v, now)) {
            d.step = "read";
            return d;
        }
        d.kind = Decision::Kind::tap;
        d.button = v.closer;
        d.step = "close what covers the screen";
        return d;
    }
    reading_ = nullptr;
    if (v.faded || v.steering == Steering::none) {
        d.step = "wait";
        return d;
    }
    if (v.steering == Steering::car) drove_ = true;

    const Plan& plan = plan_for(situation(v, drove_));
    d.step = plan.step;
    const glm::vec3 from = v.steering == Steering::car ? v.car : v.robot;
    for (Place place : plan.places) {
        if (const Target* t = nearest(v, place, from)) {
            d.kind = Decision::Kind::go;
            d.target = *t;
            d.hurry = place != Place::finish || runner_threatens(v, *t, now);
            return d;
        }
    }
    d.step = "look for a way on";
    return d;
}

}  // namespace rr::bot
