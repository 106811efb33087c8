#include "engine/physics/contacts.hpp"

#include "engine/engine.hpp"

#include <algorithm>

namespace rr::platform {

Contacts::Contacts(Engine& engine, BroadPhase& broad_phase)
    : engine_(engine), broad_phase_(broad_phase) {}

void Contacts::add(Collider& c, std::size_t count) {
    if (c.is_2d()) physics_2d_.add(c);
    // Room for the pairs of a busy step, made now (at load) rather than during a frame.
    if (count <= room_) return;
    room_ = 2 * count + 32;
    pairs_.reserve(4 * room_);
    new_pairs_.reserve(4 * room_);
    events_.reserve(8 * room_);
    touching_2d_.reserve(4 * room_);
}

void Contacts::remove(Collider& c) {
    if (c.is_2d()) physics_2d_.remove(c);
    // Its pairs go before the next step compares (drop_removed): a scene's thousands of
    // colliders leave without a search of the pairs for each.
}

void Contacts::drop_removed() {
    if (broad_phase_.removals() == seen_removals_) return;
    seen_removals_ = broad_phase_.removals();
    // By address and id, as a collider made since may reuse a freed address.
    std::erase_if(pairs_, [this](const ColliderPair& p) {
        return !broad_phase_.holds(p.a, std::uint32_t(p.key >> 32)) ||
               !broad_phase_.holds(p.b, std::uint32_t(p.key & 0xffffffffu));
    });
}

void Contacts::find_pairs(std::vector<ColliderPair>& out) {
    out.clear();
    broad_phase_.find_overlaps(out);
    // 2D pairs come from Box2D; the rules of which pairs count are the same.
    physics_2d_.touching_pairs(touching_2d_);
    for (auto [a, b] : touching_2d_) {
        if (a->is_trigger && b->is_trigger) continue;
        if (&a->game_object() == &b->game_object()) continue;
        out.push_back(ColliderPair::of(a, b));
    }
    std::sort(out.begin(), out.end());
}

void Contacts::step() {
    drop_removed();
    find_pairs(new_pairs_);
    // Merge the sorted lists: in old only -> exit (when both still take part), in both
    // -> stay, in new only -> enter.
    auto& events = events_;
    events.clear();
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < new_pairs_.size()) {
        if (j == new_pairs_.size() || (i < pairs_.size() && pairs_[i].key < new_pairs_[j].key)) {
            events.push_back({pairs_[i++], Event::Exit});
        } else if (i == pairs_.size() || new_pairs_[j].key < pairs_[i].key) {
            events.push_back({new_pairs_[j++], Event::Enter});
        } else {
            events.push_back({new_pairs_[j++], Event::Stay});
            ++i;
        }
    }
    pairs_.swap(new_pairs_);
    const std::uint64_t removals = broad_phase_.removals();
    for (std::size_t k = 0; k < events.size(); ++k) {
        const ColliderPair& p = events[k].first;
        // A collider destroyed by an earlier callback of this step takes its events along;
        // by address and id, as a collider made in a callback may reuse a freed address.
        if (broad_phase_.removals() != removals &&
            (!broad_phase_.holds(p.a, std::uint32_t(p.key >> 32)) ||
             !broad_phase_.holds(p.b, std::uint32_t(p.key & 0xffffffffu))))
            continue;
        dispatch(p, events[k].second);
    }
}

void Contacts::dispatch(const ColliderPair& p, Event ev) {
    Collider* a = p.a;
    Collider* b = p.b;
    bool trigger = a->is_trigger || b->is_trigger;
    bool flat = a->is_2d();
    auto deliver = [&](Collider& self, Collider& other) {
        GameObject& obj = self.game_object();
        if (!obj.active_in_hierarchy()) return;
        Ref<Collider> other_ref(other);
        for (std::size_t i = 0; i < obj.components().size(); ++i) {
            if (!other_ref || !obj.active_in_hierarchy()) return;
            Component& c = *obj.components()[i];
            if (c.destroyed_) continue;
            const char* hook = "on_trigger";
            engine_.guarded(&c, hook, [&] {
                if (!flat) {
                    if (ev == Event::Enter)
                        c.on_trigger_enter(other);
                    else if (ev == Event::Stay)
                        c.on_trigger_stay(other);
                    else
                        c.on_trigger_exit(other);
                } else if (trigger) {
                    if (ev == Event::Enter)
                        c.on_trigger_enter_2d(other);
                    else if (ev == Event::Stay)
                        c.on_trigger_stay_2d(other);
                    else
                        c.on_trigger_exit_2d(other);
                } else {
                    if (ev == Event::Enter)
                        c.on_collision_enter_2d(other);
                    else if (ev == Event::Exit)
                        c.on_collision_exit_2d(other);
                }
            });
        }
    };
    // A pair whose collider was hidden earlier in this step says nothing more.
    Ref<Collider> ra(a), rb(b);
    auto usable = [](const Ref<Collider>& r) {
        return r && r->enabled() && r->game_object().active_in_hierarchy();
    };
    if (!usable(ra) || !usable(rb)) return;
    deliver(*a, *b);
    if (usable(ra) && usable(rb)) deliver(*b, *a);
}

}  // namespace rr::platform
