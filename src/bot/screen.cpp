/*
 * Finds the buttons a touch would reach by walking trees of shown objects and putting each through
 * takes_tap_now. tappable_buttons gathers every match in the loaded scenes, while kept_button
 * takes one from the persistent scene. The pointers handed out are not owned.
 */
#include "bot/screen.hpp"

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"

namespace rr::bot {

namespace {

template <class F>
void for_each_shown(const platform::GameObject& o, F& f) {
    // An inactive parent hides its whole subtree, so the walk stops here.
    if (!o.active_in_hierarchy()) return;
    f(o);
    for (const auto& c : o.children()) for_each_shown(*c, f);
}

}  // namespace

bool takes_tap_now(const platform::GameObject& o) {
    const auto* b = o.get_component<platform::Button>();
    if (!b || !b->interactable || !b->is_active_and_enabled()) return false;
    platform::TouchHit hit = platform::hit_at_centre(o);
    // Another button or panel over the centre would take the touch instead, so the hit must be
    // this very button.
    return hit.button == b && platform::lands_on(hit, o);
}

std::vector<platform::GameObject*> tappable_buttons(const platform::Engine& engine) {
    std::vector<platform::GameObject*> out;
    auto visit = [&](const platform::GameObject& o) {
        if (takes_tap_now(o)) out.push_back(const_cast<platform::GameObject*>(&o));
    };
    for (const platform::Scene* s : engine.loaded_scenes())
        for (const auto& root : s->roots()) for_each_shown(*root, visit);
    return out;
}

platform::GameObject* kept_button(platform::Engine& engine,
                                  std::span<const std::string_view> names) {
    platform::GameObject* found = nullptr;
    auto visit = [&](const platform::GameObject& o) {
        // The walk cannot be broken off, so later objects are passed over; the first match in tree
        // order wins, whatever the order of `names`.
        if (found) return;
        for (std::string_view name : names)
            if (o.name() == name && takes_tap_now(o)) found = const_cast<platform::GameObject*>(&o);
    };
    for (const auto& root : engine.persistent_scene().roots()) for_each_shown(*root, visit);
    return found;
}

}  // namespace rr::bot
