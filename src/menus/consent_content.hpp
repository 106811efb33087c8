#pragma once
// The shipped consent and privacy content: where each item lies in the streaming-assets
// folder, loading a picture into a scene image, and deciphering the privacy text.

#include "engine/object.hpp"
#include "engine/sequence.hpp"
#include "engine/ui/ui.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rr::consent {

inline constexpr char kConsentPicture[] = "ConsentS2.jpg";
inline constexpr char kSplashPicture[] = "UserSplash.jpg";
inline constexpr char kPrivacyText[] = "UserContent.txt";

// Shipped pictures are cut into sprites about their centre, 128 pixels to a unit.
inline constexpr float kPicturePixelsPerUnit = 128.0f;

// Streaming-assets folder + "/" + the stored "GameId" + `item`. The content folder name
// carries its own trailing slash, so an empty one puts the item directly in the folder.
std::string content_path(std::string_view item);

// The link a picture is requested from: the plain path on Android, a file:/// link
// elsewhere.
std::string picture_link(std::string_view item);

// Requests `link` and, when a picture arrives, shows it in the Image of `target` (enabling
// the image) as a centred sprite of 128 pixels per unit, then hands the sprite to `keep`.
// A failed request writes "filenotfound" with the error right after it; the target keeps
// its picture. The picture is decoded off the game thread.
platform::Sequence load_picture(std::string link, platform::Ref<platform::GameObject> target,
                                std::function<void(const std::shared_ptr<platform::Sprite>&)> keep);

// Reads the enciphered privacy text at `path` through the request service, deciphers it
// off the game thread under the build's pass phrase and hands the plain text to `use`. A
// failed read writes "filenotfound" and the reason (under `owner`); a text that does not
// decipher is logged under `owner` (the pass phrase never is); in both cases `use` is not
// called.
platform::Sequence read_privacy_text(std::string path, std::string owner,
                                     std::function<void(std::string)> use);

}  // namespace rr::consent
