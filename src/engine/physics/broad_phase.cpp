#include "engine/physics/broad_phase.hpp"

#include "engine/game_object.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace rr::platform {

namespace {

// A moving collider that has kept its place this many steps counts as standing.
constexpr std::uint16_t kStillSteps = 25;
// The grid: at most this many cells along a side; a collider reaching into more cells than
// `kWideCells` is listed on its own.
constexpr int kMaxCellsPerSide = 128;
constexpr int kWideCells = 16;
// A grid entry of a standing collider that has left since the grid was built.
constexpr std::uint32_t kGoneItem = std::numeric_limits<std::uint32_t>::max();
// How many standing colliders may join (each met by every search) or leave (each a blank
// entry) after the grid was built before it is built again.
constexpr std::size_t kMaxGridExtras = 48;

using SweepItem = ColliderAtStep;

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool takes_part(const Collider& c) {
    return !c.is_2d() && c.enabled() && c.game_object().active_in_hierarchy();
}

// Fills `it` with the world shape of `c`, and `unchanged` with whether it is the one worked
// out last time. False for a collider at a position that is not a number: it touches
// nothing (and must not reach a sort).
bool fill(SweepItem& it, Collider& c, bool& unchanged,
          bool (Collider::*refresh)(Collider::Bounds&) const) {
    unchanged = (c.*refresh)(it.bounds);
    if (!finite(it.bounds.min) || !finite(it.bounds.max)) return false;
    it.collider = &c;
    it.object = &c.game_object();
    it.id = c.id();
    it.shape = c.shape();
    it.trigger = c.is_trigger;
    return true;
}

bool touch(const SweepItem& a, const SweepItem& b) {
    if (a.trigger == b.trigger) return false;  // two triggers, or two solids
    if (a.object == b.object) return false;
    return Collider::overlaps(a.bounds, a.shape, b.bounds, b.shape);
}

void add_pair(std::vector<ColliderPair>& out, const SweepItem& a, const SweepItem& b) {
    const SweepItem* lo = &a;
    const SweepItem* hi = &b;
    if (lo->id > hi->id) std::swap(lo, hi);
    out.push_back({(std::uint64_t(lo->id) << 32) | hi->id, lo->collider, hi->collider});
}

bool boxes_meet(const Collider::Bounds& b, glm::vec3 lo, glm::vec3 hi) {
    return !(b.max.x < lo.x || b.min.x > hi.x || b.max.y < lo.y || b.min.y > hi.y ||
             b.max.z < lo.z || b.min.z > hi.z);
}

// The axis along which the items are spread the most, so few of them share an interval.
int spread_axis(const std::vector<SweepItem>& items) {
    glm::vec3 sum(0.0f), sum2(0.0f);
    for (const SweepItem& it : items) {
        glm::vec3 m = 0.5f * (it.bounds.min + it.bounds.max);
        sum += m;
        sum2 += m * m;
    }
    float n = static_cast<float>(items.size());
    glm::vec3 spread = sum2 / n - (sum / n) * (sum / n);
    return spread.x >= spread.y ? (spread.x >= spread.z ? 0 : 2) : (spread.y >= spread.z ? 1 : 2);
}

bool same_standing(const std::vector<SweepItem>& a, const std::vector<SweepItem>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        const SweepItem &x = a[k], &y = b[k];
        if (x.id != y.id || x.collider != y.collider || x.object != y.object ||
            x.trigger != y.trigger || std::memcmp(&x.bounds, &y.bounds, sizeof x.bounds) != 0)
            return false;
    }
    return true;
}

}  // namespace

std::size_t BroadPhase::add(Collider& c) {
    c.id_ = next_id_++;
    c.standing_ = false;
    c.still_steps_ = 0;
    colliders_.push_back({c.id_, &c});
    dirty_ = true;
    // Room for a busy step, made now (at load) rather than during a frame.
    const std::size_t n = colliders_.size();
    if (moving_items_.capacity() < n) {
        const std::size_t room = 2 * n + 32;
        moving_items_.reserve(room);
        moving_.reserve(room);
        next_standing_.reserve(room);
        standing_.reserve(room);
        sweep_order_.reserve(room);
        standing_order_.reserve(room);
        last_ids_.reserve(room);
        near_.reserve(room);
        extents_.reserve(room);
        left_ids_.reserve(room);
        joined_.reserve(room);
        new_place_.reserve(room);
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
        dirty_ = true;
    }
    ++removals_;
}

bool BroadPhase::holds(const Collider* c, std::uint32_t id) const {
    const Listed* l = find(id);
    return l && l->collider == c;
}

bool BroadPhase::unsettled() const {
    return dirty_ || watch_.changes != seen_watch_changes_ || collider_edits() != seen_edits_;
}

void BroadPhase::sort_out() {
    ++sortings_;
    if (removed_slots_ > 0) {
        std::erase_if(colliders_, [](const Listed& l) { return l.collider == nullptr; });
        removed_slots_ = 0;
    }
    dirty_ = false;
    promotions_ = false;
    seen_edits_ = collider_edits();
    moving_.clear();
    next_standing_.clear();
    for (const Listed& listed : colliders_) {
        Collider& c = *listed.collider;
        if (!takes_part(c)) {
            c.standing_ = false;
            c.still_steps_ = 0;
            continue;
        }
        SweepItem it;
        bool unchanged = false;
        const bool placed = fill(it, c, unchanged, &Collider::refresh_world_bounds);
        if (!unchanged) c.still_steps_ = 0;
        c.standing_ = placed && unchanged && (c.standing_ || c.still_steps_ >= kStillSteps);
        if (c.standing_)
            next_standing_.push_back(it);
        else
            moving_.push_back(&c);
    }
    if (!same_standing(next_standing_, standing_)) {
        // A few joined or left (a car parked, a door opened): their pairs are found or
        // dropped on their own, against the old grid. Otherwise all are swept again.
        const bool few_changed = standing_changes();
        if (few_changed) update_standing_pairs();
        standing_.swap(next_standing_);
        // Watch every transform the standing ones hang from; forget the ones watched before.
        ++watch_.generation;
        for (const SweepItem& it : standing_)
            for (const GameObject* o = it.object; o; o = o->parent()) o->transform().watch(watch_);
        if (few_changed && grid_extras_ + joined_.size() + left_ids_.size() <= kMaxGridExtras)
            patch_grid();
        else
            build_grid();
        if (!few_changed) {
            standing_pairs_.clear();
            if (standing_.size() >= 2) {
                const int axis = spread_axis(standing_);
                standing_order_.clear();
                for (std::uint32_t k = 0; k < standing_.size(); ++k)
                    standing_order_.emplace_back(standing_[k].bounds.min[axis], k);
                std::sort(standing_order_.begin(), standing_order_.end());
                sweep(standing_, standing_order_, axis, standing_pairs_);
            }
        }
    }
    seen_watch_changes_ = watch_.changes;
}

bool BroadPhase::standing_changes() {
    // Both lists are in order of ids: walk them side by side. An item whose shape or
    // settings changed leaves under its old shape and joins under its new one.
    new_place_.assign(standing_.size(), kGoneItem);
    joined_.clear();
    left_ids_.clear();
    std::size_t i = 0, j = 0;
    while (i < standing_.size() || j < next_standing_.size()) {
        if (j == next_standing_.size() ||
            (i < standing_.size() && standing_[i].id < next_standing_[j].id)) {
            left_ids_.push_back(standing_[i++].id);
        } else if (i == standing_.size() || next_standing_[j].id < standing_[i].id) {
            joined_.push_back(static_cast<std::uint32_t>(j++));
        } else {
            const SweepItem &x = standing_[i], &y = next_standing_[j];
            if (x.collider == y.collider && x.object == y.object && x.trigger == y.trigger &&
                x.shape == y.shape && std::memcmp(&x.bounds, &y.bounds, sizeof x.bounds) == 0) {
                new_place_[i] = static_cast<std::uint32_t>(j);
            } else {
                left_ids_.push_back(x.id);
                joined_.push_back(static_cast<std::uint32_t>(j));
            }
            ++i;
            ++j;
        }
    }
    if (standing_.empty() || cells_x_ == 0) return false;
    return joined_.size() + left_ids_.size() <= standing_.size() / 4 + 4;
}

void BroadPhase::update_standing_pairs() {
    // `left_ids_` is in order of ids.
    auto left = [this](std::uint32_t id) {
        return std::binary_search(left_ids_.begin(), left_ids_.end(), id);
    };
    if (!left_ids_.empty())
        std::erase_if(standing_pairs_, [&](const ColliderPair& p) {
            return left(std::uint32_t(p.key >> 32)) || left(std::uint32_t(p.key & 0xffffffffu));
        });
    for (std::size_t n = 0; n < joined_.size(); ++n) {
        const SweepItem& a = next_standing_[joined_[n]];
        for_standing_near(a.bounds.min, a.bounds.max, [&](std::uint32_t k) {
            if (new_place_[k] != kGoneItem && touch(a, standing_[k]))
                add_pair(standing_pairs_, a, standing_[k]);
        });
        for (std::size_t m = n + 1; m < joined_.size(); ++m) {
            const SweepItem& b = next_standing_[joined_[m]];
            if (touch(a, b)) add_pair(standing_pairs_, a, b);
        }
    }
}

void BroadPhase::patch_grid() {
    // The kept ones move to their new places in the list, the ones that left are blanked
    // out where they were, and the ones that joined are met by every search (as the wide
    // ones are) until the next whole build.
    for (std::uint32_t& k : cell_items_)
        if (k != kGoneItem) k = new_place_[k];
    std::size_t w = 0;
    for (std::uint32_t k : wide_)
        if (new_place_[k] != kGoneItem) wide_[w++] = new_place_[k];
    wide_.resize(w);
    for (std::uint32_t j : joined_) wide_.push_back(j);
    grid_extras_ += joined_.size() + left_ids_.size();
    met_.assign(standing_.size(), 0);
    query_ = 0;
}

void BroadPhase::build_grid() {
    grid_extras_ = 0;
    cells_x_ = cells_z_ = 0;
    wide_.clear();
    cell_items_.clear();
    cell_start_.clear();
    met_.assign(standing_.size(), 0);
    query_ = 0;
    if (standing_.empty()) return;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    extents_.clear();
    for (const SweepItem& it : standing_) {
        lo = glm::min(lo, it.bounds.min);
        hi = glm::max(hi, it.bounds.max);
        extents_.push_back(
            std::max(it.bounds.max.x - it.bounds.min.x, it.bounds.max.z - it.bounds.min.z));
    }
    // Cells about twice the size of a typical collider: a mover meets a few of them.
    auto middle = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
    std::nth_element(extents_.begin(), middle, extents_.end());
    const float span_x = hi.x - lo.x, span_z = hi.z - lo.z;
    cell_size_ =
        std::max({2.0f * *middle, 0.5f, span_x / kMaxCellsPerSide, span_z / kMaxCellsPerSide});
    cells_x_ = std::clamp(static_cast<int>(std::ceil(span_x / cell_size_)), 1, kMaxCellsPerSide);
    cells_z_ = std::clamp(static_cast<int>(std::ceil(span_z / cell_size_)), 1, kMaxCellsPerSide);
    grid_origin_ = lo;

    // Twice over the colliders: count the entries of each cell, then place them.
    cell_start_.assign(static_cast<std::size_t>(cells_x_) * cells_z_ + 1, 0);
    auto each_cell = [&](const SweepItem& it, auto&& f) {
        int x0, x1, z0, z1;
        cell_span(it.bounds.min, it.bounds.max, x0, x1, z0, z1);
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kWideCells) return false;
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) f(static_cast<std::size_t>(z) * cells_x_ + x);
        return true;
    };
    for (const SweepItem& it : standing_)
        each_cell(it, [&](std::size_t c) { ++cell_start_[c + 1]; });
    for (std::size_t c = 1; c < cell_start_.size(); ++c) cell_start_[c] += cell_start_[c - 1];
    cell_items_.resize(cell_start_.back());
    cursor_.assign(cell_start_.begin(), cell_start_.end() - 1);
    for (std::uint32_t k = 0; k < standing_.size(); ++k)
        if (!each_cell(standing_[k], [&](std::size_t c) { cell_items_[cursor_[c]++] = k; }))
            wide_.push_back(k);
}

void BroadPhase::cell_span(glm::vec3 lo, glm::vec3 hi, int& x0, int& x1, int& z0, int& z1) const {
    auto cell = [this](float v, float origin, int n) {
        const float f = std::floor((v - origin) / cell_size_);
        return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(n - 1)));
    };
    x0 = cell(lo.x, grid_origin_.x, cells_x_);
    x1 = cell(hi.x, grid_origin_.x, cells_x_);
    z0 = cell(lo.z, grid_origin_.z, cells_z_);
    z1 = cell(hi.z, grid_origin_.z, cells_z_);
}

template <class Visit>
void BroadPhase::for_standing_near(glm::vec3 lo, glm::vec3 hi, Visit&& visit) const {
    if (standing_.empty()) return;
    // A box that is not a number meets everything a box test lets through.
    if (!finite(lo) || !finite(hi)) {
        for (std::uint32_t k = 0; k < standing_.size(); ++k) visit(k);
        return;
    }
    for (std::uint32_t k : wide_) visit(k);
    if (++query_ == 0) {
        std::fill(met_.begin(), met_.end(), 0u);
        query_ = 1;
    }
    int x0, x1, z0, z1;
    cell_span(lo, hi, x0, x1, z0, z1);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const std::size_t c = static_cast<std::size_t>(z) * cells_x_ + x;
            for (std::uint32_t i = cell_start_[c]; i < cell_start_[c + 1]; ++i) {
                const std::uint32_t k = cell_items_[i];
                if (k == kGoneItem || met_[k] == query_) continue;
                met_[k] = query_;
                visit(k);
            }
        }
}

void BroadPhase::sweep(const std::vector<SweepItem>& items,
                       const std::vector<std::pair<float, std::uint32_t>>& order, int axis,
                       std::vector<ColliderPair>& out) const {
    for (std::size_t i = 0; i < order.size(); ++i) {
        const SweepItem& a = items[order[i].second];
        const float a_hi = a.bounds.max[axis];
        for (std::size_t j = i + 1; j < order.size() && order[j].first <= a_hi; ++j) {
            const SweepItem& b = items[order[j].second];
            if (touch(a, b)) add_pair(out, a, b);
        }
    }
}

void BroadPhase::sort_along(int axis) {
    // The same moving colliders as last step on the same axis: last step's order is nearly
    // right (things move a little a step), and an insertion sort puts it right in about one
    // pass. Keys are unique (ties go by item), so any sort gives the same order.
    bool same = axis == last_axis_ && last_ids_.size() == moving_items_.size() &&
                sweep_order_.size() == moving_items_.size();
    for (std::size_t k = 0; same && k < moving_items_.size(); ++k)
        same = last_ids_[k] == moving_items_[k].id;
    last_axis_ = axis;
    last_ids_.clear();
    for (const SweepItem& it : moving_items_) last_ids_.push_back(it.id);

    if (same) {
        for (auto& entry : sweep_order_) entry.first = moving_items_[entry.second].bounds.min[axis];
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
    for (std::uint32_t k = 0; k < moving_items_.size(); ++k)
        sweep_order_.emplace_back(moving_items_[k].bounds.min[axis], k);
    std::sort(sweep_order_.begin(), sweep_order_.end());
}

void BroadPhase::find_overlaps(std::vector<ColliderPair>& out) {
    ++steps_;
    if (unsettled() || (promotions_ && steps_ % kStillSteps == 0)) sort_out();
    out.insert(out.end(), standing_pairs_.begin(), standing_pairs_.end());

    moving_items_.clear();
    for (Collider* c : moving_) {
        if (!takes_part(*c)) continue;
        SweepItem& it = moving_items_.emplace_back();
        bool unchanged = false;
        if (!fill(it, *c, unchanged, &Collider::refresh_world_bounds)) {
            moving_items_.pop_back();
            c->still_steps_ = 0;
            continue;
        }
        if (!unchanged)
            c->still_steps_ = 0;
        else if (c->still_steps_ < kStillSteps && ++c->still_steps_ == kStillSteps)
            promotions_ = true;
    }

    for (const SweepItem& m : moving_items_)
        for_standing_near(m.bounds.min, m.bounds.max, [&](std::uint32_t k) {
            if (touch(m, standing_[k])) add_pair(out, m, standing_[k]);
        });

    if (moving_items_.size() < 2) return;
    const int axis = spread_axis(moving_items_);
    sort_along(axis);
    sweep(moving_items_, sweep_order_, axis, out);
}

std::span<const ColliderAtStep* const> BroadPhase::near(glm::vec3 lo, glm::vec3 hi) const {
    near_.clear();
    for_standing_near(lo, hi, [&](std::uint32_t k) {
        if (boxes_meet(standing_[k].bounds, lo, hi)) near_.push_back(&standing_[k]);
    });
    for (const SweepItem& m : moving_items_)
        if (boxes_meet(m.bounds, lo, hi)) near_.push_back(&m);
    std::sort(near_.begin(), near_.end(),
              [](const SweepItem* a, const SweepItem* b) { return a->id < b->id; });
    return near_;
}

}  // namespace rr::platform
