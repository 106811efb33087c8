#pragma once
// The vehicle showroom "Showroom": rescue trucks owned by the names of their objects, and
// the scenes either side of it in build order as the ways on (the level selection) and
// back (the vehicle selection).

#include "engine/scene.hpp"

namespace rr::scenes {

inline constexpr int kShowroomIndex = 7;
inline constexpr char kShowroomName[] = "Showroom";

void build_showroom_scene(platform::Scene& scene);

}  // namespace rr::scenes
