#pragma once
// The solid world as the robot, the car and the cameras meet it: every active non-trigger
// 3D collider that stands still (its object carries no rigid body, robot controller or
// waypoint follower). Bodies moving through it are upright cylinders that stop against a
// solid or slide along its face; triggers never stop anything.

#include "engine/object.hpp"

#include <glm/vec3.hpp>

namespace rr::platform {

class Collider;

// A standing solid: not a trigger, 3D, active and enabled, on nothing that moves.
bool is_standing_solid(const Collider& c);

// Where a cylinder of `radius` and `height` standing at `from` ends up when it moves to
// `to`: as far as the solids let it, keeping the part of the way along their faces. The
// height of `to` is kept. Solids the cylinder already overlaps at `from` let it out.
glm::vec3 move_through_solids(glm::vec3 from, glm::vec3 to, float radius, float height);

// The fraction (0 to 1) of the way from `from` to `to` at which the segment first enters
// a solid; 1 when it meets none.
float clear_fraction(glm::vec3 from, glm::vec3 to);

}  // namespace rr::platform
