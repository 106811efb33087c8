#pragma once
// What the console tells a player about the world around the robot or the car they
// control: where a thing is (`where`), a text minimap (`map`) and the next objective
// (the last line of `look`). North is the world's +z axis and east its +x axis, so a
// compass bearing of 0 points north and 90 east.

#include <glm/vec3.hpp>

#include <optional>
#include <ostream>
#include <string>

namespace rr::platform {
class Engine;
class GameObject;
}  // namespace rr::platform

namespace rr::app {

// Degrees clockwise from north, 0 to 360, of the flat direction `from` -> `to`.
double bearing(glm::vec3 from, glm::vec3 to);
// The eight-point compass name of a bearing: "north", "north-east", ... "north-west".
std::string compass_point(double bearing_degrees);
// "42 m north-east", "42 m north-east, 20 m up", "here" (under a metre away, level).
std::string direction_text(glm::vec3 from, glm::vec3 to);

// The body the player controls: the object the minimap follows while one is up, else the
// first of the robot and the car that is active. nullptr when there is neither.
const platform::GameObject* player_body(const platform::Engine& engine);

// The object of `found`'s name to ask `where` about: `found` when it is active, else one
// of that name in what is in play (its parent shown), as a level's picked-up victim is.
const platform::GameObject& in_play_first(const platform::Engine& engine,
                                          const platform::GameObject& found);

// `where`: OBJ's position and heading, then its distance and direction from the player's
// body with the stick that heads there.
void print_where(const platform::Engine& engine, const platform::GameObject& target,
                 const std::string& shown_name, std::ostream& out);

// `map`: the figures, minimap markers and active triggers within `radius` metres of the
// player's body on a north-up grid, with a legend giving each one's distance.
void print_map(const platform::Engine& engine, double radius, std::ostream& out);

// The nearest active trigger that the player's body can act on next ("Cube1: 42 m
// north-east"); nothing when there is none (no mission, or a menu).
std::optional<std::string> objective_line(const platform::Engine& engine);

// The mission countdown as the screen shows it ("2:14"), while it is shown.
std::optional<std::string> shown_countdown(const platform::Engine& engine);

}  // namespace rr::app
