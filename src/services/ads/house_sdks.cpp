/*
 * Puts the mediation and banner SDK interfaces on top of one HouseAdNetwork, which picks the
 * creatives and presents them. A load asks the network for a creative of one kind, and a show
 * hands that creative back with callbacks that turn what happens on screen into SDK events.
 * Results the SDKs produce themselves are posted to the network's queue, so the caller's handlers
 * do not run inside the call that caused them. The network is held weakly: once it is gone, loads
 * and shows end without an event.
 */
#include "services/ads/house_sdks.hpp"

#include "services/ads/house_ads.hpp"
#include "engine/engine.hpp"

#include <set>

namespace rr::platform::ads {

namespace {

constexpr char kNetworkName[] = "house";

// The mediation SDK's ad-unit names.
constexpr char kInterstitialUnit[] = "interstitial";
// Names are compared exactly with those given to initialize, so "rewarded_video" would not enable
// this unit.
constexpr char kRewardedVideoUnit[] = "rewardedvideo";

AdInfo info_of(const HouseCreative& c, const std::string& unit) {
    return {kNetworkName, unit, c.id};
}

// ---------------------------------------------------------------- mediation

class HouseMediationSdk : public MediationSdk,
                          public std::enable_shared_from_this<HouseMediationSdk> {
  public:
    explicit HouseMediationSdk(std::weak_ptr<HouseAdNetwork> net) : net_(std::move(net)) {}

    void initialize(const std::string& app_key, const std::vector<std::string>& units) override {
        auto net = net_.lock();
        if (!net) return;
        if (app_key.empty()) {
            net->engine().log().error(
                "HouseAds: the mediation SDK was started without an app key; it stays off");
            return;
        }
        // Units are added even when the SDK is already running: a first call with "interstitial"
        // and a second with "rewardedvideo" enable both, but InitializationCompleted is fired
        // once.
        units_.insert(units.begin(), units.end());
        if (initialized_) return;
        initialized_ = true;
        later([](HouseMediationSdk& s) { s.fire(MediationEvent::InitializationCompleted); });
    }

    void load_interstitial() override {
        load(interstitial_, kInterstitialUnit, HouseAdKind::Interstitial,
             MediationEvent::InterstitialReady, MediationEvent::InterstitialLoadFailed);
    }
    bool is_interstitial_ready() const override { return interstitial_.ready != nullptr; }
    void show_interstitial(const std::string& placement) override {
        show(interstitial_, HouseAdKind::Interstitial, placement,
             {MediationEvent::InterstitialShowFailed, MediationEvent::InterstitialOpened,
              MediationEvent::InterstitialClosed});
    }

    void load_rewarded_video() override {
        load(rewarded_, kRewardedVideoUnit, HouseAdKind::RewardedVideo,
             MediationEvent::RewardedVideoAvailable, MediationEvent::RewardedVideoUnavailable);
    }
    bool is_rewarded_video_available() const override { return rewarded_.ready != nullptr; }
    void show_rewarded_video(const std::string& placement) override {
        show(rewarded_, HouseAdKind::RewardedVideo, placement,
             {MediationEvent::RewardedVideoShowFailed, MediationEvent::RewardedVideoOpened,
              MediationEvent::RewardedVideoClosed});
    }

    void on_application_pause(bool paused) override {
        if (auto net = net_.lock()) net->set_paused(paused);
    }

  private:
    // One ad unit's state. `loading` holds from the request to its answer, `ready` from a filled
    // answer until the network accepts the ad for showing; load() does nothing while either is
    // set.
    struct Slot {
        // Not owned: the creative must stay alive for as long as the slot points to it.
        const HouseCreative* ready = nullptr;
        bool loading = false;
        std::string unit;
    };
    struct ShowEvents {
        MediationEvent failed, opened, closed;
    };

    // Runs `fn` on this SDK in the next drain, if both it and the network are still there.
    template <class F>
    void later(F fn) {
        auto net = net_.lock();
        if (!net) return;
        // The weak pointer lets the SDK be destroyed while the task waits; the task then does
        // nothing. weak_from_this works only if a shared_ptr owns the object, which the factory
        // below sees to.
        net->post([self = weak_from_this(), fn = std::move(fn)] {
            if (auto s = self.lock()) fn(*s);
        });
    }

    void load(Slot& slot, const char* unit, HouseAdKind kind, MediationEvent loaded,
              MediationEvent failed) {
        auto net = net_.lock();
        if (!net) return;
        // Before initialize the set is empty, so each load ends here with error 508. The queued
        // task may keep the `unit` pointer because the callers pass constants that live for the
        // whole run.
        if (!units_.contains(unit)) {
            later([failed, unit](HouseMediationSdk& s) {
                AdEventArgs args;
                args.error =
                    AdError{house_errors::kUnitNotInitialized,
                            std::string("the ad unit \"") + unit + "\" is not initialized"};
                s.fire(failed, args);
            });
            return;
        }
        if (slot.ready || slot.loading) return;  // one ad per unit, as the networks keep it
        slot.loading = true;
        slot.unit = unit;
        // The slot is a member of this object, so the pointer may be used only after the lock in
        // the callback has succeeded.
        Slot* at = &slot;
        net->request(kind, [self = weak_from_this(), at, loaded, failed](const HouseCreative* c) {
            auto s = self.lock();
            if (!s) return;
            // The slot is updated before the event is fired, so a handler sees the new state.
            // After a no-fill both fields are clear, and a handler may call load again at once.
            at->loading = false;
            at->ready = c;
            AdEventArgs args;
            if (c)
                args.info = info_of(*c, at->unit);
            else
                args.error = house_errors::no_fill();
            s->fire(c ? loaded : failed, args);
        });
    }

    // Offers the slot's creative to the network and reports the result through `ev`. A refusal
    // becomes a posted `failed` event; acceptance empties the slot and posts `opened`, while
    // closing, clicks and rewards come through the callbacks.
    void show(Slot& slot, HouseAdKind kind, const std::string& placement, ShowEvents ev) {
        auto net = net_.lock();
        if (!net) return;
        // `this` is used only while show() is running; the queued task gets its own copies of the
        // event and the error.
        auto fail = [this, ev](AdError error) {
            later([ev, error](HouseMediationSdk& s) {
                AdEventArgs args;
                args.error = error;
                s.fire(ev.failed, args);
            });
        };
        if (!slot.ready) return fail({house_errors::kNoAdsToShow, "No ads to show"});
        // Refers to the creative itself and not to the slot, so it stays valid when slot.ready is
        // cleared below.
        const HouseCreative& c = *slot.ready;
        // Built now and copied into each callback, so later events name the ad that was shown even
        // if the slot has been filled again.
        AdEventArgs with_info;
        with_info.info = info_of(c, slot.unit);
        HouseAdNetwork::FullScreenCallbacks callbacks;
        auto self = weak_from_this();
        callbacks.closed = [self, ev, with_info] {
            if (auto s = self.lock()) s->fire(ev.closed, with_info);
        };
        // The kinds differ in what they report: an interstitial reports clicks, a rewarded video
        // reports being watched to its end.
        if (kind == HouseAdKind::Interstitial) {
            callbacks.clicked = [self, with_info] {
                if (auto s = self.lock()) s->fire(MediationEvent::InterstitialClicked, with_info);
            };
        } else {
            AdEventArgs reward = with_info;
            // Only the placement comes from the caller; "coins" and 300 are the same for every
            // rewarded showing.
            reward.placement = AdPlacement{placement, "coins", 300};
            callbacks.watched_to_end = [self, reward] {
                if (auto s = self.lock()) s->fire(MediationEvent::RewardedVideoRewarded, reward);
            };
        }
        // A refused ad stays in the slot, so the same show can be tried again later without
        // another load.
        if (!net->present(kind, c, std::move(callbacks)))
            return fail({house_errors::kAnotherAdOnScreen, "Another ad is on screen"});
        slot.ready = nullptr;
        // `opened` goes first. An interstitial then reports success; a rewarded video reports that
        // none is available, as its slot has just been emptied.
        later([ev, kind, with_info](HouseMediationSdk& s) {
            s.fire(ev.opened, with_info);
            s.fire(kind == HouseAdKind::Interstitial ? MediationEvent::InterstitialShowSucceeded
                                                     : MediationEvent::RewardedVideoUnavailable,
                   with_info);
        });
    }

    std::weak_ptr<HouseAdNetwork> net_;
    std::set<std::string> units_;
    bool initialized_ = false;
    Slot interstitial_, rewarded_;
};

// ---------------------------------------------------------------- app-open ads

class HouseAppOpenAd : public AppOpenAd, public std::enable_shared_from_this<HouseAppOpenAd> {
  public:
    HouseAppOpenAd(std::weak_ptr<HouseAdNetwork> net, const HouseCreative& c)
        : net_(std::move(net)), creative_(c) {}

    void show() override {
        auto net = net_.lock();
        if (!net) return;
        auto self = weak_from_this();
        // Captures by reference because it is called only before show() returns; the posted task
        // copies the weak pointer and the error.
        auto fail = [&](AdError e) {
            net->post([self, e] {
                if (auto s = self.lock()) s->report_failed_to_show(e);
            });
        };
        if (used_)
            return fail({house_errors::kAlreadyUsed, "The app open ad has already been shown"});
        HouseAdNetwork::FullScreenCallbacks callbacks;
        callbacks.closed = [self] {
            if (auto s = self.lock()) s->report_closed();
        };
        if (!net->present(HouseAdKind::AppOpen, creative_, std::move(callbacks)))
            return fail({house_errors::kAnotherAdOnScreen, "Another ad is on screen"});
        // Set only after the network has accepted the ad, so a refusal with error 5 does not use
        // it up. After this, each further show fails with error 4.
        used_ = true;
        net->post([self] {
            if (auto s = self.lock()) {
                s->report_opened();
                s->report_paid({"USD", 1500});
            }
        });
    }

  private:
    std::weak_ptr<HouseAdNetwork> net_;
    // A reference and not a copy: the creative has to outlive this ad, however long the game keeps
    // it.
    const HouseCreative& creative_;
    bool used_ = false;
};

// ---------------------------------------------------------------- banner SDK

class HouseBannerSdk : public BannerSdk {
  public:
    explicit HouseBannerSdk(std::weak_ptr<HouseAdNetwork> net) : net_(std::move(net)) {}

    void initialize(std::function<void()> on_complete) override {
        auto net = net_.lock();
        // Posted, so the callback does not run inside initialize; if the network is gone it is not
        // called at all.
        if (net && on_complete) net->post(std::move(on_complete));
    }

    std::shared_ptr<BannerView> create_banner_view(const std::string& unit_id, AdSize size,
                                                   AdPosition position) override {
        auto net = net_.lock();
        // Another position is logged but not refused: the caller still gets a banner, at the top.
        if (net && position != AdPosition::Top)
            net->engine().log().error(
                "HouseAds: only top banners are served; the banner goes to the top");
        auto view = std::make_shared<HouseBannerView>(net_, unit_id, size);
        view->place_on_screen();
        // The view is placed before the network learns of it. Without a network the caller still
        // gets a view, but an unregistered one.
        if (net) net->register_banner(view);
        return view;
    }

    void load_app_open_ad(const std::string& unit_id, const AdRequest& /*request*/,
                          AppOpenLoaded on_loaded) override {
        auto net = net_.lock();
        if (!net || !on_loaded) return;
        if (unit_id.empty()) {
            net->post([on_loaded] {
                on_loaded(nullptr, AdError{house_errors::kInvalidRequest, "Invalid ad unit id"});
            });
            return;
        }
        // Captures the weak pointer, since a shared one would keep the network alive as long as
        // the callback exists. `this` is not captured, so the answer does not depend on the SDK
        // object still being there.
        net->request(HouseAdKind::AppOpen, [weak = net_, on_loaded](const HouseCreative* c) {
            if (!c) return on_loaded(nullptr, house_errors::no_fill());
            on_loaded(std::make_shared<HouseAppOpenAd>(weak, *c), std::nullopt);
        });
    }

  private:
    std::weak_ptr<HouseAdNetwork> net_;
};

}  // namespace

std::shared_ptr<MediationSdk> make_house_mediation_sdk(std::weak_ptr<HouseAdNetwork> network) {
    return std::make_shared<HouseMediationSdk>(std::move(network));
}

std::shared_ptr<BannerSdk> make_house_banner_sdk(std::weak_ptr<HouseAdNetwork> network) {
    return std::make_shared<HouseBannerSdk>(std::move(network));
}

}  // namespace rr::platform::ads
