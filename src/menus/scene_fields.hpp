#pragma once
// Reaching what a screen component was given in the scene. A gap in the scene data (an
// unset reference, a short array, an index from outside) is one error line in the log and
// the step goes on without that object.

#include "platform/engine.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rr::menus {

// Entry `i` of a scene-set array, or nullptr (logged).
template <class T>
T* entry(const std::vector<platform::Ref<T>>& list, int i, std::string_view owner,
         std::string_view field) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size())
        if (T* p = list[static_cast<std::size_t>(i)].get()) return p;
    platform::game_log().errorf("{}: {} has no entry {}", owner, field, i);
    return nullptr;
}

// Entry `i` of a scene-set list of values, or nullptr (logged).
template <class V>
const V* value_at(const std::vector<V>& list, int i, std::string_view owner,
                  std::string_view field) {
    if (i >= 0 && static_cast<std::size_t>(i) < list.size())
        return &list[static_cast<std::size_t>(i)];
    platform::game_log().errorf("{}: {} has no entry {}", owner, field, i);
    return nullptr;
}

// A single scene reference, or nullptr (logged).
template <class T>
T* ref(const platform::Ref<T>& r, std::string_view owner, std::string_view field) {
    if (T* p = r.get()) return p;
    platform::game_log().errorf("{}: {} is not set", owner, field);
    return nullptr;
}

inline void show(platform::GameObject* o, bool shown = true) {
    if (o) o->set_active(shown);
}
inline void hide(platform::GameObject* o) {
    show(o, false);
}

// By-name handlers that take a text or a number (the console's `call`, scene controls);
// a message with another kind of argument is logged.
void expose_text(platform::Component& c, std::string name,
                 std::function<void(const std::string&)> fn);
void expose_number(platform::Component& c, std::string name, std::function<void(int)> fn);

}  // namespace rr::menus
