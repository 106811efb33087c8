#pragma once
// Settings keys of the player's consent and of the content folder the consent and
// privacy files are read from.

namespace rr::prefkeys {

// Consent answer (int): 1 given, 0 not given or withdrawn.
inline constexpr char kConsentAd[] = "ConsentAd";
// Consent value for analytics (int). Nothing writes it, so it reads 0.
inline constexpr char kConsentValue[] = "ConsentValue";
// Content folder name (string), written by the GameId component of a scene.
inline constexpr char kGameId[] = "GameId";

}  // namespace rr::prefkeys
