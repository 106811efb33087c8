/*
 * Keeps the tree of scene objects linked and turns changes of visibility into component callbacks.
 * Ownership runs downward through the child lists and the scene's roots, while parent_ and scene_
 * are plain back pointers that must change in step with those lists. add_child, set_parent and
 * set_active end in refresh_active, which works out the active state from the parent down and runs
 * the hooks through Engine::guarded; until the scene is activated they only record state. A hook
 * may come back into any of this, so the loops that run hooks go by index and flags are set before
 * the call they describe.
 */
#include "engine/game_object.hpp"

#include "engine/engine.hpp"
#include "engine/scene.hpp"

#include <stdexcept>

namespace rr::platform {

namespace {
EditCount g_scene_edits;
}  // namespace

std::uint64_t scene_edits() {
    return g_scene_edits.read();
}
void note_scene_edit() {
    g_scene_edits.note();
}

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

// Three cache lines: see the members.
static_assert(sizeof(void*) != 8 || sizeof(GameObject) <= 192);

Engine& GameObject::engine() const {
    return scene_->engine();
}

GameObject::~GameObject() {
    mark_dead();
    // Children first, in order, then our own components, so nothing outlives what it
    // hangs on.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        prefetch_ahead(children_, i, false, 2);
        // Freed in place: the slots before i are null until clear(), and the indexes the prefetch
        // uses stay valid.
        children_[i].reset();
    }
    children_.clear();
    components_.clear();
}

GameObject& GameObject::child(std::size_t index) const {
    if (index >= children_.size())
        throw std::out_of_range("child index " + std::to_string(index) + " out of range on \"" +
                                name_ + "\" (" + std::to_string(children_.size()) + " children)");
    return *children_[index];
}

// Looks at direct children only; of several with the same name, the first in order wins.
GameObject* GameObject::find_child(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

// A linear search. An object missing from its list also gives 0, the same answer as the first
// sibling.
std::size_t GameObject::sibling_index() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

GameObject& GameObject::add_child(std::string name) {
    auto obj = std::make_unique<GameObject>(*scene_, std::move(name));
    obj->parent_ = this;
    obj->spared_ = scene_->unloading_;
    // Taken before the move empties `obj`; the object itself stays put when the list grows.
    GameObject& ref = *obj;
    children_.push_back(std::move(obj));
    if (scene_->activated_) ref.refresh_active(active_in_hierarchy_);
    return ref;
}

bool GameObject::being_destroyed() const {
    return destroying_ || (scene_->unloading_ && !spared_);
}

void GameObject::change_scene(Scene* to) {
    // Must run before the next two lines, since being_destroyed() reads the old scene_ and
    // spared_. An object leaving a scene in mid-unload, not spared there, gets destroying_ = true
    // and keeps it in the new scene.
    destroying_ = being_destroyed();
    spared_ = to->unloading_;
    scene_ = to;
}

// The walk starts at the parent, so an object is not its own descendant; set_parent tests that
// case separately.
bool GameObject::is_descendant_of(const GameObject& other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

void GameObject::set_parent(GameObject* new_parent, bool keep_world_position) {
    if (new_parent == parent_) return;
    if (new_parent == this || (new_parent && new_parent->is_descendant_of(*this)))
        throw std::invalid_argument("cannot parent \"" + name_ + "\" under itself");
    // The world pose is read while the old parent is still linked; after parent_ changes it would
    // be worked out from the new one.
    glm::vec3 world_pos = transform_.position();
    glm::quat world_rot = transform_.rotation();
    glm::vec3 world_scale = transform_.lossy_scale();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    std::unique_ptr<GameObject> self;
    for (auto it = from.begin(); it != from.end(); ++it)
        if (it->get() == this) {
            self = std::move(*it);
            from.erase(it);
            break;
        }
    if (!self) return;  // not in its parent's list: nothing sane to move
    parent_ = new_parent;
    if (subtree_had_components_ && parent_) parent_->note_components_below();
    transform_.parent_changed();
    note_scene_edit();
    // With no new parent the object joins the roots of the scene it is already in, so only a
    // parent from another scene makes the subtree change scene.
    Scene* to = new_parent ? new_parent->scene_ : scene_;
    if (to != scene_) {
        // The whole subtree changes scene, or it would be unloaded with the old one.
        std::vector<GameObject*> stack{this};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->change_scene(to);
            for (auto& c : o->children_) stack.push_back(c.get());
        }
    }
    if (new_parent)
        new_parent->children_.push_back(std::move(self));
    else
        scene_->roots_.push_back(std::move(self));
    if (keep_world_position) {
        transform_.set_position(world_pos);
        transform_.set_rotation(world_rot);
        glm::vec3 parent_scale =
            new_parent ? new_parent->transform_.lossy_scale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3. A parent scale of 0 has no
        // quotient, so the world value is kept as the local one.
        auto ratio = [](float w, float p) { return p == 0.0f ? w : w / p; };
        transform_.set_local_scale({ratio(world_scale.x, parent_scale.x),
                                    ratio(world_scale.y, parent_scale.y),
                                    ratio(world_scale.z, parent_scale.z)});
    }
    if (scene_->activated_) refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// The object's own flag is kept even under a hidden parent: no hook runs then, and the flag takes
// effect when the parent is shown.
void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    if (scene_->activated_) refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void GameObject::note_components_below() {
    // May stop at the first marked ancestor because a marked object's ancestors are all marked
    // too; set_parent keeps that true by marking the new parents.
    for (GameObject* o = this; o && !o->subtree_had_components_; o = o->parent_)
        o->subtree_had_components_ = true;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    had_components_ = true;
    note_components_below();
    c->owner_ = this;
    c->transform_ = &transform_;
    c->engine_ = &engine();
    Component& ref = *c;
    components_.push_back(std::move(c));
    note_scene_edit();
    Engine& e = engine();
    e.register_component(ref);
    if (active_in_hierarchy_) {
        ref.awoken_ = true;
        e.guarded(&ref, "awake", [&] { ref.awake(); });
        // Read again after awake, which may have disabled or destroyed the component or hidden the
        // object.
        if (ref.enabled_ && !ref.destroyed_ && active_in_hierarchy_) {
            ref.enable_called_ = true;
            e.guarded(&ref, "on_enable", [&] { ref.on_enable(); });
        }
        e.queue_start(ref);
    }
}

void GameObject::refresh_active(bool parent_active) {
    // An object being destroyed counts as inactive whatever its flags say, so showing its parent
    // cannot wake it.
    bool now = parent_active && active_self_ && scene_->activated_ && !being_destroyed();
    if (now != active_in_hierarchy_) {
        active_in_hierarchy_ = now;
        note_scene_edit();
        Engine& e = engine();
        // Indexes, not iterators: a hook may add components to this object.
        for (std::size_t i = 0; had_components_ && i < components_.size(); ++i) {
            // A hook showed or hid this object again: that change has told the rest.
            if (active_in_hierarchy_ != now) return;
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            if (now) {
                // awake runs once in a component's life, on_enable at each showing while enabled.
                // A disabled component still wakes here, without on_enable.
                if (!c.awoken_) {
                    c.awoken_ = true;
                    e.guarded(&c, "awake", [&] { c.awake(); });
                    if (active_in_hierarchy_ != now) return;
                }
                if (c.enabled_ && !c.enable_called_) {
                    c.enable_called_ = true;
                    e.guarded(&c, "on_enable", [&] { c.on_enable(); });
                }
                if (!c.started_) e.queue_start(c);
            } else {
                e.stop_sequences(c, {}, true);
                if (c.enable_called_) {
                    // Cleared so that the next showing calls on_enable again; awoken_ stays set.
                    c.enable_called_ = false;
                    e.guarded(&c, "on_disable", [&] { c.on_disable(); });
                }
            }
        }
    }
    // Runs even when this object's state did not change; a child already right fires nothing. With
    // children A, B, C, if A's hook removes A, B slides to index 0 and i stays 0, so B is not
    // skipped.
    for (std::size_t i = 0; i < children_.size();) {
        prefetch_ahead(children_, i);
        GameObject* child = children_[i].get();
        child->refresh_active(active_in_hierarchy_);
        // A hook destroyed or moved this child (or an earlier one): the next one now sits
        // at this index.
        if (i < children_.size() && children_[i].get() == child) ++i;
    }
}

// Inactive objects and disabled components receive messages too. The size is read on each pass, so
// a component added by a handler is also asked, and a handler that throws still counts as having
// handled it.
int GameObject::send_message(std::string_view name, const MessageArg& arg) {
    int handled = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.destroyed_ || !c.has_message(name)) continue;
        ++handled;
        engine().guarded(&c, "message", [&] { c.receive_message(name, arg); });
    }
    return handled;
}

}  // namespace rr::platform
