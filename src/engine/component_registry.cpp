#include "engine/component_registry.hpp"

#include "engine/engine.hpp"

#include <algorithm>

namespace rr::platform {

namespace {
constexpr auto by_serial = [](const auto& a, const auto& b) { return a.serial < b.serial; };
}  // namespace

ComponentRegistry::ComponentRegistry(Engine& engine) : engine_(engine) {
    components_.reserve(1024);
    for (auto& list : passes_) list.reserve(256);
    pending_start_.reserve(256);
    starting_.reserve(256);
}

void ComponentRegistry::add(Component& c) {
    c.serial_ = ++next_serial_;
    components_.push_back({c.serial_, &c});
}

bool ComponentRegistry::clear_slot(std::vector<Slot>& list, const Component& c) {
    auto at = std::lower_bound(list.begin(), list.end(), Slot{c.serial_, nullptr}, by_serial);
    if (at == list.end() || at->component != &c) return false;
    at->component = nullptr;
    return true;
}

void ComponentRegistry::remove(Component& c) {
    const bool was_started = c.started_;
    c.destroyed_ = true;
    if (clear_slot(components_, c)) dirty_ = true;
    if (!was_started) return;
    for (auto& list : passes_) clear_slot(list, c);
    // Started in this turn of starts and not yet joined (a start destroyed it).
    for (auto& slot : joining_)
        if (slot.component == &c) slot.component = nullptr;
}

void ComponentRegistry::run_starts() {
    while (!pending_start_.empty()) {
        starting_.swap(pending_start_);
        for (auto& ref : starting_) {
            Component* c = ref.get();
            if (!c || c->started_ || c->destroyed_ || !c->enabled_ ||
                !c->owner_->active_in_hierarchy())
                continue;
            c->started_ = true;
            joining_.push_back({c->serial_, c});
            engine_.guarded(c, "start", [&] { c->start(); });
        }
        starting_.clear();
    }
    join_started();
}

void ComponentRegistry::join_started() {
    if (joining_.empty()) return;
    std::sort(joining_.begin(), joining_.end(), by_serial);
    for (auto& list : passes_) {
        const bool in_order = list.empty() || list.back().serial < joining_.front().serial;
        const auto middle = static_cast<std::ptrdiff_t>(list.size());
        list.insert(list.end(), joining_.begin(), joining_.end());
        // Components registered earlier but started later go between the others.
        if (!in_order)
            std::inplace_merge(list.begin(), list.begin() + middle, list.end(), by_serial);
    }
    joining_.clear();
}

void ComponentRegistry::compact() {
    if (!dirty_) return;
    auto empty = [](const Slot& s) { return s.component == nullptr; };
    std::erase_if(components_, empty);
    for (auto& list : passes_) std::erase_if(list, empty);
    dirty_ = false;
}

}  // namespace rr::platform
