#pragma once
// The shops' turntables: models built from the render's named shapes, each painted in
// one colour, and the view that shows one of them turning on a screen.

#include "engine/game_object.hpp"
#include "kit/model_view.hpp"
#include "scenes/robot_looks.hpp"
#include "scenes/widgets.hpp"

#include <glm/vec4.hpp>

#include <string>

namespace rr::scenes {

// Where the shops keep their models: out of sight of the world's camera, so that only
// their views show them.
inline constexpr glm::vec3 kModelStand{0, -500, 0};

// A child of `parent` drawn as the shape `mesh` in `colour`.
platform::GameObject& add_shape(platform::GameObject& parent, std::string name, const char* mesh,
                                glm::vec4 colour);

// The head, the body and the parts of a robot look, under `model`.
void dress_robot(platform::GameObject& model, const RobotLookModel& look);

// A view in `box` of `parent` showing `subject` turning.
platform::ModelView& model_view(platform::GameObject& parent, std::string name,
                                const widgets::Box& box, platform::GameObject& subject);

}  // namespace rr::scenes
