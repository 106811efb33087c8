#pragma once
// The game's remote parameters, by the names the remote-configuration service knows them.

namespace rr::remote_parameters {

inline constexpr char kPlayInterstitial[] = "KRT517_play_interstitial";            // switch
inline constexpr char kInterstitialCountdown[] = "KRT517_interstitial_countdown";  // seconds
inline constexpr char kXpromoCampaigns[] = "KRT517_xpromo_campaigns";  // the campaigns JSON
inline constexpr char kCurrentCampaign[] = "KRT517_current_campaign";  // the campaign shown

}  // namespace rr::remote_parameters
