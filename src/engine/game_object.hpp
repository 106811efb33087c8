#pragma once
// A scene object: a name, an active flag, a parent, ordered children, a transform and
// components. Objects are shown and hidden, rarely created or destroyed at run time.

#include "engine/block_pool.hpp"
#include "engine/component.hpp"
#include "engine/counted_setting.hpp"
#include "engine/object.hpp"
#include "engine/transform.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

// Every change to what the scenes show and how their screens are laid out, counted over the
// whole program: objects shown, hidden, renamed or moved to another parent, components added,
// enabled, disabled or removed, and the UI settings assigned (ui.hpp, ui_layout.hpp). A hit
// test worked out while the count stays is still right.
std::uint64_t scene_edits();
void note_scene_edit();

class Engine;
class Scene;
class GameObject;

// A walk over a scene visits thousands of objects spread over memory. Asking for the one a
// few places ahead in the list while this one is handled keeps the walk from stalling on
// each: call with the index about to be visited, in the walk's direction.
void prefetch_ahead(const std::vector<std::unique_ptr<GameObject>>& list, std::size_t i,
                    bool backwards = false);

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;
    // A scene makes its objects by the thousand: they come from the block pool.
    static void* operator new(std::size_t size) { return block_pool::allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept {
        block_pool::release(p, size);
    }

    const std::string& name() const { return name_; }
    void set_name(std::string n) {
        name_ = std::move(n);
        note_scene_edit();
    }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    // Shows or hides the object; fires on_enable/on_disable on the components whose
    // active-in-hierarchy state changes, parents before children.
    void set_active(bool active);

    GameObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    // Child by index; throws std::out_of_range when there is none.
    GameObject& child(std::size_t index) const;
    GameObject* find_child(std::string_view name) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::size_t sibling_index() const;
    // Creates a new child at the end of the children.
    GameObject& add_child(std::string name);
    // Moves this object under `new_parent` (nullptr: to the scene's roots).
    void set_parent(GameObject* new_parent, bool keep_world_position = true);
    bool is_descendant_of(const GameObject& other) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    // "root/child/grandchild"
    std::string path() const;

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first; inactive ones too when asked.
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers a by-name message to every component of this object that handles it.
    // Returns how many handled it.
    int send_message(std::string_view name, const MessageArg& arg = {});

  private:
    friend class Scene;
    friend class Component;
    friend class Destruction;
    friend class SceneLoader;

    void attach(std::unique_ptr<Component> c);
    void refresh_active(bool parent_active);
    // Being destroyed: by itself, or with its scene (unless it came to the scene after the
    // scene's unload began).
    bool being_destroyed() const;
    // Leaving its scene for `to` (with its subtree, one object at a time): what the old
    // scene's unload decided for it stays decided, and the new scene's does not reach it.
    void change_scene(Scene* to);
    void set_parent_internal(GameObject* p) { parent_ = p; }

    // What the walks over a scene read (showing, hiding, unloading) comes first, together.
    // The flags come first so they fill the space left at the end of Object; with them
    // there, an object is three cache lines, and the walks' fields sit in the first two.
    bool active_self_ = true;
    bool active_in_hierarchy_ =
        false;  // true once its scene is activated and all ancestors are active
    bool destroying_ = false;
    bool spared_ = false;  // made in or moved to its scene after the scene's unload began
    Scene* scene_;  // its engine is the object's: a move to the kept scene does not change it
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::string name_;
    Transform transform_;
};

inline void prefetch_ahead(const std::vector<std::unique_ptr<GameObject>>& list, std::size_t i,
                           bool backwards) {
    constexpr std::size_t kAhead = 4;
    const std::size_t n = list.size();
    const std::size_t done = backwards ? n - 1 - i : i;  // visited before this one
    auto fetch = [&](std::size_t k) {
        const char* p = reinterpret_cast<const char*>(list[backwards ? n - 1 - k : k].get());
        __builtin_prefetch(p);  // the walks read the first two lines (see the members)
        __builtin_prefetch(p + 64);
    };
    if (done == 0)
        for (std::size_t k = 0; k < kAhead && k < n; ++k) fetch(k);
    if (done + kAhead < n) fetch(done + kAhead);
}

}  // namespace rr::platform
