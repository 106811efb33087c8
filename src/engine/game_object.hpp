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

// A scene's roots, or an object's children, in order; and an object's components.
using ObjectList = PoolVector<std::unique_ptr<GameObject>>;
using ComponentList = PoolVector<std::unique_ptr<Component>>;

// A walk over a scene visits thousands of objects spread over memory. Asking for the one a
// few places ahead in the list while this one is handled keeps the walk from stalling on
// each: call with the index about to be visited, in the walk's direction. A walk that
// reads more than the first line of each object (freeing) asks for two `lines`.
void prefetch_ahead(const ObjectList& list, std::size_t i, bool backwards = false,
                    int lines = 1);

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
    const ObjectList& children() const { return children_; }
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
    const ComponentList& components() const { return components_; }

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
    // The flags fill the space left at the end of Object; with them there, an object is
    // three cache lines, and a walk reads only the first of an object without components.
    bool active_self_ = true;
    bool active_in_hierarchy_ =
        false;  // true once its scene is activated and all ancestors are active
    bool destroying_ = false;
    bool spared_ = false;  // made in or moved to its scene after the scene's unload began
    // Set once a component is attached here, and never cleared: without it the list of
    // components is empty and a walk need not read it.
    bool had_components_ = false;
    // Set here and on every ancestor once a component is attached to this object or one
    // below it (moves carry it to the new parents): a subtree without it has no components.
    bool subtree_had_components_ = false;
    Scene* scene_;  // its engine is the object's: a move to the kept scene does not change it
    ObjectList children_;
    GameObject* parent_ = nullptr;
    ComponentList components_;
    std::string name_;
    Transform transform_;
    // Marks this object and its ancestors as holding components below them.
    void note_components_below();
};

inline void prefetch_ahead(const ObjectList& list, std::size_t i, bool backwards, int lines) {
    constexpr std::size_t kAhead = 4;
    const std::size_t n = list.size();
    const std::size_t done = backwards ? n - 1 - i : i;  // visited before this one
    auto fetch = [&](std::size_t k) {
        // The walks read the first line of every object (see the members); the second
        // holds the components, which most objects lack.
        const char* p = reinterpret_cast<const char*>(list[backwards ? n - 1 - k : k].get());
        __builtin_prefetch(p);
        if (lines > 1) __builtin_prefetch(p + 64);
    };
    if (done == 0)
        for (std::size_t k = 0; k < kAhead && k < n; ++k) fetch(k);
    if (done + kAhead < n) fetch(done + kAhead);
}

}  // namespace rr::platform
