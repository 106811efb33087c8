#include "engine/component_registry.hpp"

#include "engine/engine.hpp"

#include <algorithm>

namespace rr::platform {

namespace {
constexpr auto by_serial = [](const auto& a, const auto& b) { return a.serial < b.serial; };
}  // namespace

ComponentRegistry::ComponentRegistry(Engine& engine) : engine_(engine) {
    lists_[0].reserve(1024);
    for (std::size_t k = 1; k < kLists; ++k) lists_[k].reserve(256);
    start_queue_.reserve(256);
}

void ComponentRegistry::add(Component& c) {
    c.serial_ = ++next_serial_;
    c.listed_at_[0] = static_cast<std::uint32_t>(lists_[0].size());
    lists_[0].push_back({c.serial_, &c});
}

void ComponentRegistry::unlist(std::size_t k, Component& c) {
    const std::uint32_t at = c.listed_at_[k];
    if (at == Component::kUnlisted) return;
    lists_[k][at].component = nullptr;
    c.listed_at_[k] = Component::kUnlisted;
    note_hole(k, at);
}

void ComponentRegistry::renumber(std::size_t k, std::size_t from) {
    std::vector<Slot>& list = lists_[k];
    for (std::size_t i = from; i < list.size(); ++i)
        if (Component* c = list[i].component) c->listed_at_[k] = static_cast<std::uint32_t>(i);
}

void ComponentRegistry::queue_start(Component& c) {
    if (c.queued_at_ != Component::kUnlisted) return;  // already waiting
    c.queued_at_ = static_cast<std::uint32_t>(start_queue_.size());
    start_queue_.push_back(&c);
}

void ComponentRegistry::remove(Component& c) {
    const bool was_started = c.started_;
    c.destroyed_ = true;
    for (std::size_t k = 0; k < kLists; ++k) unlist(k, c);
    if (c.queued_at_ != Component::kUnlisted) {
        start_queue_[c.queued_at_] = nullptr;
        c.queued_at_ = Component::kUnlisted;
    }
    if (!was_started) return;
    // Started in this turn of starts and not yet joined (a start destroyed it).
    for (auto& slot : joining_)
        if (slot.component == &c) slot.component = nullptr;
}

void ComponentRegistry::run_starts() {
    joining_.reserve(joining_.size() + start_queue_.size());  // a new scene's thousands at once
    // Indexes: a start may queue more, which start in this same turn.
    for (std::size_t i = 0; i < start_queue_.size(); ++i) {
        Component* c = start_queue_[i];
        if (!c) continue;
        start_queue_[i] = nullptr;
        c->queued_at_ = Component::kUnlisted;
        if (c->started_ || c->destroyed_ || !c->enabled_ || !c->owner_->active_in_hierarchy())
            continue;
        c->started_ = true;
        joining_.push_back({c->serial_, c});
        engine_.guarded(c, "start", [&] { c->start(); });
    }
    start_queue_.clear();
    join_started();
}

void ComponentRegistry::join_started() {
    if (joining_.empty()) return;
    // Usually they started in the order they were registered.
    if (!std::is_sorted(joining_.begin(), joining_.end(), by_serial))
        std::sort(joining_.begin(), joining_.end(), by_serial);
    // Where the joining ones went at the end of a list (its old size), or kMerged.
    constexpr std::size_t kMerged = ~std::size_t{0};
    std::size_t appended_at[kLists] = {};
    bool any_appended = false;
    // A start may have destroyed one of them: its empty slot joins too, as a hole.
    std::size_t first_empty = kNoHole;
    for (std::size_t j = 0; j < joining_.size() && first_empty == kNoHole; ++j)
        if (!joining_[j].component) first_empty = j;
    for (std::size_t k = 1; k < kLists; ++k) {
        std::vector<Slot>& list = lists_[k];
        const std::size_t middle = list.size();
        list.insert(list.end(), joining_.begin(), joining_.end());
        // Components registered earlier but started later go between the others.
        if (middle > 0 && list[middle - 1].serial > joining_.front().serial) {
            const auto mid = list.begin() + static_cast<std::ptrdiff_t>(middle);
            const auto moved = static_cast<std::size_t>(
                std::upper_bound(list.begin(), mid, joining_.front(), by_serial) - list.begin());
            std::inplace_merge(list.begin() + static_cast<std::ptrdiff_t>(moved), mid, list.end(),
                               by_serial);
            // Holes past the merge point may have moved with the others.
            if (first_empty != kNoHole || first_hole_[k] != kNoHole) note_hole(k, moved);
            renumber(k, moved);
            appended_at[k] = kMerged;
        } else {
            appended_at[k] = middle;
            any_appended = true;
            if (first_empty != kNoHole) note_hole(k, middle + first_empty);
        }
    }
    // The appended ones learn their places in every list in one visit each.
    if (any_appended)
        for (std::size_t j = 0; j < joining_.size(); ++j)
            if (Component* c = joining_[j].component)
                for (std::size_t k = 1; k < kLists; ++k)
                    if (appended_at[k] != kMerged)
                        c->listed_at_[k] = static_cast<std::uint32_t>(appended_at[k] + j);
    joining_.clear();
}

void ComponentRegistry::compact() {
    if (!dirty_) return;
    // Only what follows a list's first hole moves.
    for (std::size_t k = 0; k < kLists; ++k) {
        if (first_hole_[k] == kNoHole) continue;
        std::vector<Slot>& list = lists_[k];
        std::size_t kept = first_hole_[k];
        for (std::size_t i = kept; i < list.size(); ++i) {
            if (!list[i].component) continue;
            list[i].component->listed_at_[k] = static_cast<std::uint32_t>(kept);
            list[kept++] = list[i];
        }
        list.resize(kept);
        first_hole_[k] = kNoHole;
    }
    dirty_ = false;
}

}  // namespace rr::platform
