/*
 * Wraps typed callbacks as named message handlers, so that a callback runs with an argument
 * already checked for its kind.
 */
#include "menus/scene_fields.hpp"

namespace rr::menus {

void expose_text(platform::Component& c, std::string name,
                 std::function<void(const std::string&)> fn) {
    // The component is held by reference, so the handler must not run after it is gone; the name
    // is copied for the log line.
    c.on_message(name, [&c, name, fn = std::move(fn)](const platform::MessageArg& arg) {
        if (auto* text = std::get_if<std::string>(&arg))
            fn(*text);
        else
            platform::game_log().errorf("{}: {} needs a text", c.type_name(), name);
    });
}

void expose_number(platform::Component& c, std::string name, std::function<void(int)> fn) {
    c.on_message(name, [&c, name, fn = std::move(fn)](const platform::MessageArg& arg) {
        if (auto* n = std::get_if<std::int32_t>(&arg))
            fn(*n);
        else
            platform::game_log().errorf("{}: {} needs a whole number", c.type_name(), name);
    });
}

}  // namespace rr::menus
