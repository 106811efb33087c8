#pragma once
// Copies of the ad managers' full-screen covers (the black cover shown while the ad SDKs
// start), which the scene builders make.

#include <glm/vec4.hpp>

#include <string>

namespace rr::platform {

class GameObject;
class Scene;

}  // namespace rr::platform

namespace rr {

// A copy of `cover` (its UI components, its children and its shown state) as a new root
// object of `scene`.
platform::GameObject& copy_black_cover(const platform::GameObject& cover, platform::Scene& scene);

}  // namespace rr
