#pragma once
// The house ad network: the game's working local ad network. It serves our own creatives
// (pictures and captions shipped under assets/HouseAds/, each with a store link of the
// build settings), fills a request after a latency with a fill rate, puts a full-screen ad
// on screen until the player closes it, plays a rewarded video for its length under a
// countdown and pays it only when it was watched to its end, and keeps its banner as an object at
// the top of the screen. Every event reaches the game through the main-thread queue, as a real
// SDK's would. Like an ad on a phone, a full-screen ad sends the game to the background while it is
// up: the game hears the application pause when it comes up and the resume after it has closed.

#include "services/ads/banner_sdk.hpp"
#include "services/ads/house_creatives.hpp"
#include "services/ads/mediation_sdk.hpp"
#include "engine/object.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::platform {
class Engine;
class GameObject;
class Text;
}  // namespace rr::platform

namespace rr::platform::ads {

// Canvas drawing orders: the banner above the game's own screens, a full-screen ad above
// everything.
inline constexpr int kBannerCanvasOrder = 30000;
inline constexpr int kFullScreenAdCanvasOrder = 32000;
// The banner's height in reference pixels for an anchored adaptive landscape banner.
inline constexpr int kAdaptiveLandscapeBannerHeight = 90;

enum class BannerState { None, Hidden, Shown };

class HouseAdNetwork : public std::enable_shared_from_this<HouseAdNetwork> {
  public:
    // Makes a network over `creatives` and installs its two SDKs on the engine.
    static std::shared_ptr<HouseAdNetwork> install(Engine& engine,
                                                   std::vector<HouseCreative> creatives);

    HouseAdNetwork(Engine& engine, std::vector<HouseCreative> creatives);
    ~HouseAdNetwork();
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    // The share of requests that fill, 0 to 1 (default 1), and the seconds of real time a
    // request takes (default 1).
    void set_fill_rate(double rate);
    double fill_rate() const { return fill_rate_; }
    void set_latency(double seconds);
    double latency() const { return latency_; }
    // While the application is paused, requests wait: nothing fills in the background.
    void set_paused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // The player at the full-screen ad. Each returns false when there is nothing to do:
    // no full-screen ad on screen (and for `click`, no banner shown either), or for
    // `finish` no rewarded video.
    bool close();
    bool finish();  // the video plays to its end at once, pays, then closes

    // How long a rewarded video plays, in real time, before it finishes by itself.
    static constexpr double kRewardedVideoSeconds = 15.0;
    bool click();   // the full-screen ad's link, else the banner's, goes to the link opener

    // What is on screen.
    std::optional<HouseAdKind> full_screen_kind() const;
    const HouseCreative* full_screen_creative() const;
    BannerState banner_state() const;
    const HouseCreative* banner_creative() const;  // of the banner shown, if one is

    std::shared_ptr<MediationSdk> mediation();
    std::shared_ptr<BannerSdk> banner();

    // Answers the requests that are due; the engine calls it once per frame.
    void poll();

    // --- Used by the two SDK fronts.
    struct FullScreenCallbacks {
        std::function<void()> clicked;
        std::function<void()> watched_to_end;
        std::function<void()> closed;
    };
    // Asks for a creative of `kind`; `answer` runs on the game thread with it, or with null
    // for no fill.
    void request(HouseAdKind kind, std::function<void(const HouseCreative*)> answer);
    // Puts `creative` on screen; false when a full-screen ad is already up.
    bool present(HouseAdKind kind, const HouseCreative& creative, FullScreenCallbacks callbacks);
    // Hands the creative's link to the link opener (an empty one is logged).
    void open_link(const HouseCreative& creative);
    // Runs `fn` on the game thread in the next drain of the main-thread queue.
    void post(std::function<void()> fn);
    Engine& engine() { return engine_; }
    void register_banner(std::weak_ptr<class HouseBannerView> view);

  private:
    struct Request {
        double due;
        HouseAdKind kind;
        std::function<void(const HouseCreative*)> answer;
    };
    struct Showing {
        HouseAdKind kind;
        const HouseCreative* creative;
        FullScreenCallbacks callbacks;
        Ref<GameObject> root;
        double ends_at = 0.0;  // a rewarded video's end, in unscaled time
        Ref<Text> countdown;
    };
    const HouseCreative* pick(HouseAdKind kind);
    bool fills();
    void end_showing();
    // Counts the rewarded video on screen down, and finishes it at its end.
    void play_video();

    Engine& engine_;
    std::vector<HouseCreative> creatives_;
    std::vector<std::size_t> next_of_kind_;
    double fill_rate_ = 1.0;
    double latency_ = 1.0;
    bool paused_ = false;
    std::vector<Request> requests_;
    std::optional<Showing> showing_;
    std::vector<std::weak_ptr<HouseBannerView>> banners_;
    std::shared_ptr<MediationSdk> mediation_;
    std::shared_ptr<BannerSdk> banner_;
};

// One banner of the house network: an object at the top of the screen, kept across scene
// loads, visible once loaded until hidden.
class HouseBannerView : public BannerView, public std::enable_shared_from_this<HouseBannerView> {
  public:
    HouseBannerView(std::weak_ptr<HouseAdNetwork> network, std::string unit_id, AdSize size);
    ~HouseBannerView() override;

    // Makes its (hidden) object at the top of the screen; the SDK calls it once.
    void place_on_screen();

    void load(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;

    bool destroyed() const { return destroyed_; }
    bool visible() const;
    const HouseCreative* creative() const { return creative_; }
    GameObject* object() const { return root_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void refresh();

    std::weak_ptr<HouseAdNetwork> network_;
    std::string unit_id_;
    int width_;
    int height_;
    Ref<GameObject> root_;
    const HouseCreative* creative_ = nullptr;
    bool wanted_visible_ = true;
    bool destroyed_ = false;
    int generation_ = 0;  // a later load wins over an earlier one still on its way
};

}  // namespace rr::platform::ads
