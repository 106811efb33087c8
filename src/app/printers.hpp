#pragma once
// What the console shows: the screen (`look`), the settings store (`prefs`) and the log
// lines since the last mark (`log`).

#include "engine/log.hpp"
#include "engine/settings_store.hpp"

#include <ostream>
#include <string>
#include <vector>

namespace rr::platform {
class Engine;
class GameObject;
}  // namespace rr::platform

namespace rr::app {

// The loaded scene's name and its active objects as an indented tree; children carry
// their index (#k). Each text's contents, each button's state, image fills and slider
// values follow the object's name, then, on a canvas, the object's rectangle and what
// covers it. Objects kept across scene loads come last.
void print_look(const platform::Engine& engine, std::ostream& out);

// The object's path from its scene root, written as a script writes it.
std::string script_path(const platform::GameObject& o);

// Every stored key in key order with its kind and value.
void print_prefs(const platform::SettingsStore& store, std::ostream& out);

void print_log(const std::vector<platform::LogLine>& lines, std::ostream& out);

// "int 5", "float 0.25", "string \"Bob\"".
std::string describe_pref(const platform::PrefValue& value);

}  // namespace rr::app
