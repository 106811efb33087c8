#include "engine/physics/broad_phase.hpp"

#include "engine/game_object.hpp"

#include <algorithm>
#include <cmath>

namespace rr::platform {

std::size_t BroadPhase::add(Collider& c) {
    c.id_ = next_id_++;
    colliders_.push_back({c.id_, &c});
    // Room for a busy step, made now (at load) rather than during a frame.
    const std::size_t n = colliders_.size();
    if (sweep_items_.capacity() < n) {
        const std::size_t room = 2 * n + 32;
        sweep_items_.reserve(room);
        sweep_order_.reserve(room);
        last_ids_.reserve(room);
    }
    return n - removed_slots_;
}

const BroadPhase::Listed* BroadPhase::find(std::uint32_t id) const {
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), id,
                               [](const Listed& l, std::uint32_t v) { return l.id < v; });
    return at != colliders_.end() && at->id == id ? &*at : nullptr;
}

void BroadPhase::remove(Collider& c) {
    if (const Listed* l = find(c.id()); l && l->collider == &c) {
        const_cast<Listed*>(l)->collider = nullptr;
        ++removed_slots_;
    }
    ++removals_;
}

bool BroadPhase::holds(const Collider* c, std::uint32_t id) const {
    const Listed* l = find(id);
    return l && l->collider == c;
}

void BroadPhase::sort_along(int axis) {
    // The same colliders as last step on the same axis: last step's order is nearly right
    // (things move a little a step), and an insertion sort puts it right in about one
    // pass. Keys are unique (ties go by item), so any sort gives the same order.
    bool same = axis == last_axis_ && last_ids_.size() == sweep_items_.size() &&
                sweep_order_.size() == sweep_items_.size();
    for (std::size_t k = 0; same && k < sweep_items_.size(); ++k)
        same = last_ids_[k] == sweep_items_[k].id;
    last_axis_ = axis;
    last_ids_.clear();
    for (const SweepItem& it : sweep_items_) last_ids_.push_back(it.id);

    if (same) {
        for (auto& entry : sweep_order_) entry.first = sweep_items_[entry.second].bounds.min[axis];
        const std::size_t n = sweep_order_.size();
        std::size_t moves = 0;
        for (std::size_t i = 1; i < n && moves <= 4 * n; ++i) {
            const auto entry = sweep_order_[i];
            std::size_t j = i;
            for (; j > 0 && entry < sweep_order_[j - 1]; --j) sweep_order_[j] = sweep_order_[j - 1];
            sweep_order_[j] = entry;
            moves += i - j;
        }
        // Much changed place: sort it outright.
        if (moves > 4 * n) std::sort(sweep_order_.begin(), sweep_order_.end());
        return;
    }
    sweep_order_.clear();
    for (std::uint32_t k = 0; k < sweep_items_.size(); ++k)
        sweep_order_.emplace_back(sweep_items_[k].bounds.min[axis], k);
    std::sort(sweep_order_.begin(), sweep_order_.end());
}

void BroadPhase::find_overlaps(std::vector<ColliderPair>& out) {
    if (removed_slots_ > 0) {
        std::erase_if(colliders_, [](const Listed& l) { return l.collider == nullptr; });
        removed_slots_ = 0;
    }
    sweep_items_.clear();
    for (const Listed& listed : colliders_) {
        Collider* c = listed.collider;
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

    sort_along(axis);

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
