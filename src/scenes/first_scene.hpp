#pragma once
// The first scene "Splash" (build index 0): the splash picture, the advertising-consent
// panels with their buttons, the privacy text and the content folder name; the remote
// values with the cross-promotion dialogue, and the start-up of push messages.

#include "engine/scene.hpp"

namespace rr::scenes {

// The content folder of the shipped consent pictures and privacy text.
inline constexpr char kFirstSceneContentFolder[] = "RobotRescue/";
// What the privacy text area shows until the deciphered text replaces it.
inline constexpr char kPrivacyTextPlaceholder[] = "Privacy Policy";

void build_first_scene(platform::Scene& scene);

}  // namespace rr::scenes
