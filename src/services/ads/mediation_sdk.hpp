#pragma once
// The ad mediation SDK: interstitials and rewarded videos, with the events it reports.
// Handlers run on the game thread, in the order they were attached.

#include "services/ads/ad_types.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace rr::platform::ads {

enum class MediationEvent : std::size_t {
    InterstitialReady,
    InterstitialLoadFailed,
    InterstitialShowSucceeded,
    InterstitialShowFailed,
    InterstitialClicked,
    InterstitialOpened,
    InterstitialClosed,
    RewardedVideoOpened,
    RewardedVideoClosed,
    RewardedVideoAvailable,
    RewardedVideoUnavailable,
    RewardedVideoRewarded,
    RewardedVideoShowFailed,
    InitializationCompleted,
};
inline constexpr std::size_t kMediationEventCount =
    static_cast<std::size_t>(MediationEvent::InitializationCompleted) + 1;

// "InterstitialClosed", for logs and test names.
const char* mediation_event_name(MediationEvent e);

class MediationSdk {
  public:
    using Handler = std::function<void(const AdEventArgs&)>;

    virtual ~MediationSdk() = default;

    // Starts the SDK for `app_key` with the named ad units; completion is reported as
    // InitializationCompleted.
    virtual void initialize(const std::string& app_key, const std::vector<std::string>& units) = 0;

    virtual void load_interstitial() = 0;
    virtual bool is_interstitial_ready() const = 0;
    virtual void show_interstitial(const std::string& placement) = 0;

    virtual void load_rewarded_video() = 0;
    virtual bool is_rewarded_video_available() const = 0;
    virtual void show_rewarded_video(const std::string& placement) = 0;

    // The application went to the background (true) or came back (false).
    virtual void on_application_pause(bool paused) = 0;

    void add_handler(MediationEvent event, Handler handler);
    std::size_t handler_count(MediationEvent event) const;
    // Every attachment so far, in order (one entry per handler).
    const std::vector<MediationEvent>& attach_order() const { return attach_order_; }

  protected:
    // Runs the event's handlers in attach order; a handler attached meanwhile waits for the
    // next event.
    void fire(MediationEvent event, const AdEventArgs& args = {});

  private:
    std::array<std::vector<Handler>, kMediationEventCount> handlers_;
    std::vector<MediationEvent> attach_order_;
};

}  // namespace rr::platform::ads
