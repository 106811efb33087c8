#include "engine/component_registry.hpp"

#include "engine/engine.hpp"

#include <algorithm>

namespace rr::platform {

ComponentRegistry::ComponentRegistry(Engine& engine) : engine_(engine) {
    components_.reserve(1024);
    pending_start_.reserve(256);
    starting_.reserve(256);
}

void ComponentRegistry::add(Component& c) {
    c.serial_ = ++next_serial_;
    components_.push_back(&c);
}

void ComponentRegistry::remove(Component& c) {
    const bool was_started = c.started_;
    c.destroyed_ = true;
    for (auto& slot : components_)
        if (slot == &c) {
            slot = nullptr;
            dirty_ = true;
            break;
        }
    if (was_started)
        for (auto& slot : started_)
            if (slot == &c) {
                slot = nullptr;
                break;
            }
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
            join_started(*c);
            engine_.guarded(c, "start", [&] { c->start(); });
        }
        starting_.clear();
    }
}

void ComponentRegistry::join_started(Component& c) {
    std::erase(started_, nullptr);
    auto at = std::upper_bound(started_.begin(), started_.end(), c.serial_,
                               [](std::uint64_t s, const Component* o) { return s < o->serial_; });
    started_.insert(at, &c);
}

void ComponentRegistry::compact() {
    if (!dirty_) return;
    std::erase(components_, nullptr);
    std::erase(started_, nullptr);
    dirty_ = false;
}

}  // namespace rr::platform
