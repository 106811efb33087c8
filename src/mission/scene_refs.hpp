#pragma once
// Reaching the objects a mission component was given in the scene (see
// engine/scene_refs.hpp for how a gap in the scene data is handled).

#include "engine/scene_refs.hpp"

namespace rr::mission {

using platform::child;
using platform::entry;
using platform::hide;
using platform::ref;
using platform::show;
using platform::value_at;

}  // namespace rr::mission
