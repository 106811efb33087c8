#pragma once
// The remote-values client with its cross-promotion dialogue, as a scene part: the client's
// object is kept across scene loads, and the dialogue with it, so it can open over any
// scene.
//
//   RemoteValue
//     CPCanvas                 drawn over every other canvas
//       CPDialogue             hidden until the opener shows it; dims the whole screen and
//                              takes every tap on it
//         IconAds
//           CPImage            the campaign picture; tapping it opens the store link
//           CPText             the caption
//           CloseCPBtn         hidden until the reveal; closes the dialogue

#include "engine/scene.hpp"
#include "remote/remote_value.hpp"

namespace rr::scenes {

// Draws the cross-promotion dialogue over the screens' own canvases.
inline constexpr int kCrossPromotionCanvasOrder = 100;

RemoteValue& add_remote_values(platform::Scene& scene);

}  // namespace rr::scenes
