#include "engine/physics/broad_phase.hpp"

#include "engine/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

std::size_t BroadPhase::add(Collider& c) {
    c.id_ = next_id_++;
    colliders_.push_back(&c);
    // Room for a busy step, made now (at load) rather than during a frame.
    const std::size_t n = colliders_.size();
    if (sweep_items_.capacity() < n) {
        const std::size_t room = 2 * n + 32;
        sweep_items_.reserve(room);
        sweep_order_.reserve(room);
    }
    return n;
}

void BroadPhase::remove(Collider& c) {
    std::erase(colliders_, &c);
    ++removals_;
}

bool BroadPhase::holds(const Collider* c, std::uint32_t id) const {
    for (const Collider* r : colliders_)
        if (r == c) return r->id() == id;
    return false;
}

void BroadPhase::find_overlaps(std::vector<ColliderPair>& out) {
    sweep_items_.clear();
    for (Collider* c : colliders_) {
        if (c->is_2d() || !c->enabled() || !c->game_object().active_in_hierarchy()) continue;
        SweepItem& it = sweep_items_.emplace_back();
        c->world_bounds(it.bounds);
        // A collider at a position that is not a number touches nothing (and must not
        // reach the sort below).
        auto finite = [](glm::vec3 v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        };
        if (!finite(it.bounds.min) || !finite(it.bounds.max)) {
            sweep_items_.pop_back();
            continue;
        }
        it.collider = c;
        it.object = &c->game_object();
        it.id = c->id();
        it.shape = c->shape();
        it.trigger = c->is_trigger;
    }
    if (sweep_items_.size() < 2) return;

    // Sweep and prune along the axis on which the colliders are spread the most, so few
    // of them share an interval.
    glm::vec3 sum(0.0f), sum2(0.0f);
    for (const SweepItem& it : sweep_items_) {
        glm::vec3 m = 0.5f * (it.bounds.min + it.bounds.max);
        sum += m;
        sum2 += m * m;
    }
    float n = static_cast<float>(sweep_items_.size());
    glm::vec3 spread = sum2 / n - (sum / n) * (sum / n);
    int axis =
        spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);

    sweep_order_.clear();
    for (std::uint32_t k = 0; k < sweep_items_.size(); ++k)
        sweep_order_.emplace_back(sweep_items_[k].bounds.min[axis], k);
    std::sort(sweep_order_.begin(), sweep_order_.end());

    for (std::size_t i = 0; i < sweep_order_.size(); ++i) {
        const SweepItem& a = sweep_items_[sweep_order_[i].second];
        const float a_hi = a.bounds.max[axis];
        for (std::size_t j = i + 1; j < sweep_order_.size() && sweep_order_[j].first <= a_hi; ++j) {
            const SweepItem& b = sweep_items_[sweep_order_[j].second];
            if (a.trigger && b.trigger) continue;
            if (!a.trigger && !b.trigger) continue;
            if (a.object == b.object) continue;
            if (!Collider::overlaps(a.bounds, a.shape, b.bounds, b.shape)) continue;
            const SweepItem* lo = &a;
            const SweepItem* hi = &b;
            if (lo->id > hi->id) std::swap(lo, hi);
            out.push_back({(std::uint64_t(lo->id) << 32) | hi->id, lo->collider, hi->collider});
        }
    }
}

}  // namespace rr::platform
