#pragma once
// Reaching the objects a component was given in the scene. Scene data can be short, a
// reference unset or an index come from outside; every such gap is one error line in the
// log and the step goes on without that object.

#include "engine/engine.hpp"

#include <cstddef>
#include <string_view>
#include <vector>

namespace rr::platform {

// Entry `i` of a scene-set array, or nullptr (logged).
template <class T>
T* entry(const std::vector<Ref<T>>& list, int i, std::string_view owner, std::string_view field) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size())
        if (T* p = list[static_cast<std::size_t>(i)].get()) return p;
    game_log().errorf("{}: {} has no entry {}", owner, field, i);
    return nullptr;
}

// Entry `i` of a scene-set list of values, or nullptr (logged).
template <class V>
const V* value_at(const std::vector<V>& list, int i, std::string_view owner,
                  std::string_view field) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size())
        return &list[static_cast<std::size_t>(i)];
    game_log().errorf("{}: {} has no entry {}", owner, field, i);
    return nullptr;
}

// A single scene reference, or nullptr (logged).
template <class T>
T* ref(const Ref<T>& r, std::string_view owner, std::string_view field) {
    if (T* p = r.get()) return p;
    game_log().errorf("{}: {} is not set", owner, field);
    return nullptr;
}

// Child `k` of an object addressed by index, or nullptr (logged).
inline GameObject* child(GameObject* root, int k, std::string_view owner) {
    if (!root) return nullptr;
    if (k >= 0 && static_cast<std::size_t>(k) < root->child_count())
        return &root->child(static_cast<std::size_t>(k));
    game_log().errorf("{}: \"{}\" has no child {}", owner, root->name(), k);
    return nullptr;
}

inline void show(GameObject* o, bool shown = true) {
    if (o) o->set_active(shown);
}
inline void hide(GameObject* o) {
    show(o, false);
}

}  // namespace rr::platform
