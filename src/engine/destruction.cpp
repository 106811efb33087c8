#include "engine/destruction.hpp"

#include "engine/engine.hpp"

namespace rr::platform {

Destruction::Destruction(Engine& engine) : engine_(engine) {
    destroyed_.reserve(16);
}

Destruction::~Destruction() = default;

void Destruction::doom(GameObject& obj) {
    doomed_objects_.push_back(Ref<GameObject>(obj));
}

void Destruction::doom(Component& c) {
    doomed_components_.push_back(Ref<Component>(c));
}

void Destruction::destroy_now(GameObject& obj) {
    if (obj.being_destroyed()) return;  // already being destroyed (a hook of its own, or its scene)
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto& c : o->children_) stack.push_back(c.get());
    }
    for (GameObject* o : all) o->destroying_ = true;
    obj.refresh_active(false);
    for (GameObject* o : all)
        // Indexes: an on_destroy may add components.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            const bool woke = c.awoken_ && !c.destroyed_;
            c.destroyed_ = true;  // also the ones that never woke: nothing reaches them now
            if (woke) engine_.guarded(&c, "on_destroy", [&] { c.on_destroy(); });
        }
    for (GameObject* o : all) {
        o->mark_dead();
        for (auto& c : o->components_) c->mark_dead();
    }
    auto& list = obj.parent_ ? obj.parent_->children_ : obj.scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &obj) {
            std::unique_ptr<GameObject> gone = std::move(*it);
            list.erase(it);
            // Game code is running (maybe on this very object): keep the memory for now.
            if (callback_depth_ > 0) destroyed_.push_back(std::move(gone));
            return;  // else this frees the object, its children and components
        }
}

void Destruction::end(Component& c) {
    if (!c.awoken_ || c.destroyed_) return;
    c.destroyed_ = true;
    engine_.guarded(&c, "on_destroy", [&] { c.on_destroy(); });
}

void Destruction::release() {
    if (callback_depth_ == 0) destroyed_.clear();
}

void Destruction::finish_doomed() {
    while (!doomed_components_.empty() || !doomed_objects_.empty()) {
        auto comps = std::move(doomed_components_);
        doomed_components_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& o = *c->owner_;
            if (c->enable_called_) {
                c->enable_called_ = false;
                engine_.guarded(c, "on_disable", [&] { c->on_disable(); });
            }
            end(*c);
            for (auto it = o.components_.begin(); it != o.components_.end(); ++it)
                if (it->get() == c) {
                    o.components_.erase(it);
                    note_scene_edit();
                    break;
                }
        }
        auto objs = std::move(doomed_objects_);
        doomed_objects_.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.get()) destroy_now(*o);
    }
    release();
}

}  // namespace rr::platform
