#pragma once
// The full-screen covers of the ad managers: the black cover shown while the ad SDKs
// start, and the loading cover under an app-open ad.

#include <glm/vec4.hpp>

#include <string>

namespace rr::platform {

class GameObject;
class Scene;

}  // namespace rr::platform

namespace rr {

// Puts a full-screen cover on `holder`: a canvas of drawing order `canvas_order` with an
// image of `colour`, and a text when `caption` is not empty.
void make_cover(platform::GameObject& holder, int canvas_order, glm::vec4 colour,
                const std::string& caption = {});

// A copy of `cover` (its UI components, its children and its shown state) as a new root
// object of `scene`.
platform::GameObject& copy_black_cover(const platform::GameObject& cover, platform::Scene& scene);

}  // namespace rr
