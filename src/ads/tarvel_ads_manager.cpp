/*
 * Starts the mediation and banner SDKs and turns their callbacks into log lines, reloads and
 * rewards. awake() settles which manager survives, and start() attaches the table of event
 * handlers before it starts the SDKs. From then on each mediation event passes through handle(),
 * which looks only at its row. Full-screen ads follow a cycle: a show request uses a loaded ad or
 * else starts a load for a later request. The banner has its own path through RequestBanner(),
 * whose callbacks keep _isBannerAvailable up to date for showBannerAd().
 */
#include "ads/tarvel_ads_manager.hpp"

#include "ads/app_open_ad_manager.hpp"
#include "ads/black_cover.hpp"
#include "engine/engine.hpp"
#include "mission/game_manager.hpp"
#include "state/balance_keys.hpp"
#include "state/run_state.hpp"

namespace rr {

namespace {

using platform::game_log;
using platform::ads::AdEventArgs;
using platform::ads::MediationEvent;
namespace sdk = platform::ads;

constexpr char kCallback[] = "TarvelAdsManager --> Callback: ";

// The fixed log line of a handler: "TarvelAdsManager --> Callback: <handler>()".
template <const char* Handler>
std::string plain(const AdEventArgs&) {
    return std::string(kCallback) + Handler + "()";
}

// These are named arrays because a string literal cannot be a template argument of plain<>.
// Handlers with a log line of their own take their names as literals in the table.
constexpr char kReady[] = "InterstitialAdReadyEvent";
constexpr char kLoadFailed[] = "InterstitialAdLoadFailedEvent";
constexpr char kShowSucceeded[] = "InterstitialAdShowSucceededEvent";
constexpr char kClicked[] = "InterstitialAdClickedEvent";
constexpr char kOpened[] = "InterstitialAdOpenedEvent";
constexpr char kClosed[] = "InterstitialAdClosedEvent";
constexpr char kRvOpened[] = "RewardedVideoAdOpenedEvent";
constexpr char kRvClosed[] = "RewardedVideoAdClosedEvent";

}  // namespace

// Each row gives the event, the handler name, the function that builds its log line, an optional
// effect and whether that effect runs before the line. To add an event, add a row; start()
// attaches whatever is here.
const std::vector<TarvelAdsManager::EventHandler>& TarvelAdsManager::event_handlers() {
    using M = TarvelAdsManager;
    // RewardedVideoShowFailed stands in two rows, so one failure writes two log lines. The table
    // is static because the lambdas in start() keep references to its rows.
    static const std::vector<EventHandler> rows = {
        {MediationEvent::InterstitialReady, kReady, plain<kReady>, nullptr, false},
        {MediationEvent::InterstitialLoadFailed, kLoadFailed, plain<kLoadFailed>,
         &M::InterstitialAdLoadFailedEvent, true},
        {MediationEvent::InterstitialShowSucceeded, kShowSucceeded, plain<kShowSucceeded>, nullptr,
         false},
        {MediationEvent::InterstitialShowFailed, "InterstitialAdShowFailedEvent",
         [](const AdEventArgs& a) {
             return std::string(kCallback) +
                    "InterstitialAdShowFailedEvent() error: " + a.error_text();
         },
         nullptr, false},
        {MediationEvent::InterstitialClicked, kClicked, plain<kClicked>, nullptr, false},
        {MediationEvent::InterstitialOpened, kOpened, plain<kOpened>, nullptr, false},
        {MediationEvent::InterstitialClosed, kClosed, plain<kClosed>, &M::InterstitialAdClosedEvent,
         false},
        {MediationEvent::RewardedVideoOpened, kRvOpened, plain<kRvOpened>, nullptr, false},
        {MediationEvent::RewardedVideoClosed, kRvClosed, plain<kRvClosed>, nullptr, false},
        {MediationEvent::RewardedVideoAvailable, "RewardedVideoAvailabilityChangedEvent",
         [](const AdEventArgs&) {
             return std::string(kCallback) +
                    "RewardedVideoAvailabilityChangedEvent() available: true";
         },
         nullptr, false},
        {MediationEvent::RewardedVideoUnavailable, "RewardedVideoUnAvailabilityChangedEvent",
         [](const AdEventArgs&) {
             return std::string(kCallback) +
                    "RewardedVideoAvailabilityChangedEvent() available: false";
         },
         nullptr, false},
        {MediationEvent::RewardedVideoRewarded, "RewardedVideoAdRewardedEvent",
         [](const AdEventArgs& a) {
             return std::string(kCallback) +
                    "RewardedVideoAdRewardedEvent() placement: " + a.placement_text();
         },
         &M::RewardedVideoAdRewardedEvent, false},
        {MediationEvent::RewardedVideoShowFailed, "RewardedVideoAdShowFailedEvent",
         [](const AdEventArgs& a) {
             return std::string(kCallback) +
                    "RewardedVideoAdShowFailedEvent() error: " + a.error_text();
         },
         nullptr, false},
        {MediationEvent::RewardedVideoShowFailed, "ReardedVideoOnAdShowFailedEvent",
         [](const AdEventArgs& a) {
             return std::string("TarvelAdsManager --> Callback:ReardedVideoOnAdShowFailedEvent ") +
                    a.error_text() + "___" + a.info_text();
         },
         nullptr, false},
        {MediationEvent::InitializationCompleted, "onSdkInitComplete", nullptr,
         &M::onSdkInitComplete, false},
    };
    return rows;
}

void TarvelAdsManager::awake() {
    // This comes before the test for an existing manager, so a second manager also writes the
    // shared key.
    appKey = AdsKey;
    if (!instance) {
        instance = this;
        // Keeps the object through scene loads, which is what lets later scenes find the same
        // manager and its loaded ads.
        engine().dont_destroy_on_load(game_object());
        return;
    }
    // The manager of an earlier load stays; this copy of the scene object goes at once,
    // before any of it runs.
    game_object().set_active(false);
    engine().destroy(game_object());
}

void TarvelAdsManager::start() {
    // Only the registered manager may go on; a second one would attach every handler again, and a
    // reward would then be paid twice.
    if (instance.get() != this) return;
    if (platform::GameObject* cover = blackScreen.get()) cover->set_active(true);
    game_log().info("TarvelAdsManager --> Initializing the ad SDKs, app key: " + appKey);

    auto& mediation = sdk::mediation_sdk();
    // The callbacks can arrive after the manager is gone, so they hold this reference and test it
    // instead of using a bare this.
    platform::Ref<TarvelAdsManager> self(this);
    // Handlers go in before initialize(), so a completion event that comes early still reaches
    // onSdkInitComplete, which starts the first loads.
    for (const EventHandler& row : event_handlers())
        mediation.add_handler(row.event, [self, &row](const AdEventArgs& args) {
            if (self) self->handle(row, args);
        });
    // The SDK is started once for each ad unit, with the same key.
    mediation.initialize(appKey, {kInterstitialUnit});
    mediation.initialize(appKey, {kRewardedVideoUnit});

    sdk::banner_sdk().initialize([self] {
        if (self) self->OnBannerSdkInitialized();
    });
}

// At most one of the two effect lines runs. For InterstitialClosed the line is logged first and
// the next ad is loaded after it; for InterstitialLoadFailed the effect comes first. The
// initialization row has no log line and runs its effect alone.
void TarvelAdsManager::handle(const EventHandler& row, const AdEventArgs& args) {
    if (row.effect && row.effect_before_log) (this->*row.effect)(args);
    if (row.log_line) game_log().info(row.log_line(args));
    if (row.effect && !row.effect_before_log) (this->*row.effect)(args);
}

void TarvelAdsManager::on_application_pause(bool paused) {
    sdk::mediation_sdk().on_application_pause(paused);
}

void TarvelAdsManager::OnBannerSdkInitialized() {
    // The copy covers the scene of this moment and goes with it; nothing keeps track of it.
    if (platform::GameObject* cover = blackScreen.get()) {
        // The original belongs to the manager; the copy is a separate root object, so hiding the
        // original leaves the copy as it is.
        if (platform::Scene* scene = engine().active_scene()) copy_black_cover(*cover, *scene);
    }
    RequestBanner();
}

void TarvelAdsManager::RequestBanner() {
    // The former view is destroyed before it is replaced, so a repeated request does not leave two
    // banners at the top.
    if (bannerView) bannerView->destroy();
    bannerView = sdk::banner_sdk().create_banner_view(
        bannerAdUnitId, sdk::AdSize::anchored_adaptive_full_width(sdk::AdOrientation::Landscape),
        sdk::AdPosition::Top);
    // With no view there is nothing to load or to attach callbacks to. bannerView stays empty, and
    // the show and hide calls test for that.
    if (!bannerView) return;
    platform::Ref<TarvelAdsManager> self(this);
    // Both callbacks are attached before load(), so a result that comes at once is not lost.
    bannerView->on_loaded([self] {
        if (!self) return;
        self->_isBannerAvailable = true;
        game_log().info("TarvelAdsManager --> Callback: BannerAdLoadedEvent()");
    });
    bannerView->on_failed([self](const sdk::AdError& error) {
        if (!self) return;
        // Clearing the flag makes the next showBannerAd() request a new banner. There is no retry
        // from here.
        self->_isBannerAvailable = false;
        game_log().info("onBannerFailed" + error.message);
    });
    bannerView->load(sdk::AdRequest{});
}

void TarvelAdsManager::showBannerAd() {
    // With no loaded banner this call only starts a request and returns. The loaded callback sets
    // the flag, and show() is called by a later showBannerAd().
    if (!_isBannerAvailable) {
        game_log().error("Requesting Banner Again");
        RequestBanner();
        return;
    }
    game_log().error("showBannerAd()");
    if (bannerView) bannerView->show();
}

// The view and the flag are kept, so a later showBannerAd() can show the same banner without
// loading again.
void TarvelAdsManager::hideBannerAd() {
    if (bannerView) bannerView->hide();
}

void TarvelAdsManager::destroyBannerAd() {
    if (bannerView) {
        bannerView->destroy();
        bannerView.reset();
    }
    // Without this, showBannerAd() would take the flag at its word and find no view to show,
    // instead of requesting a new one.
    _isBannerAvailable = false;
}

void TarvelAdsManager::showInterstitialAd() {
    auto& mediation = sdk::mediation_sdk();
    if (mediation.is_interstitial_ready()) {
        // Cleared before the ad is started, so code that reads the flag while the ad is coming up
        // already finds it false.
        AppOpenAdManager::shouldShowOpenAd = false;
        mediation.show_interstitial(kInterstitialUnit);
        return;
    }
    game_log().error("Ad not ready, loading again");
    // The load serves a later request; nothing shows the ad by itself once it is ready.
    mediation.load_interstitial();
}

bool TarvelAdsManager::isRewardedVideoAvailable() {
    return sdk::mediation_sdk().is_rewarded_video_available();
}

void TarvelAdsManager::LoadRewardedVideo() {
    sdk::mediation_sdk().load_rewarded_video();
}

void TarvelAdsManager::showRewardedVideoAd() {
    if (isRewardedVideoAvailable()) {
        // The flag of the app-open ads is cleared first here too, as for an interstitial.
        AppOpenAdManager::shouldShowOpenAd = false;
        sdk::mediation_sdk().show_rewarded_video(kRewardedVideoUnit);
        return;
    }
    game_log().info("TarvelAdsManager --> showRewardedVideoAdBrisko() no rewarded available");
    LoadRewardedVideo();
}

// The first loads wait for this event; after it, interstitials are loaded again when one closes or
// when a request finds none ready.
void TarvelAdsManager::onSdkInitComplete(const AdEventArgs&) {
    auto& mediation = sdk::mediation_sdk();
    mediation.load_interstitial();
    mediation.load_rewarded_video();
}

void TarvelAdsManager::CrossPromotionAfterInterstitial() {
    // Nothing happens unless showCPTrigger is set. The flag is only read here, not cleared.
    if (GameConstant::showCPTrigger) GAME_MANAGER::ShowCP();
}

// Loads nothing again, which avoids a tight loop of failing loads; the next showInterstitialAd()
// starts a new one.
void TarvelAdsManager::InterstitialAdLoadFailedEvent(const AdEventArgs&) {
    CrossPromotionAfterInterstitial();
}

void TarvelAdsManager::InterstitialAdClosedEvent(const AdEventArgs&) {
    // The next ad starts loading before the cross-promotion step, so it has that time to become
    // ready.
    sdk::mediation_sdk().load_interstitial();
    CrossPromotionAfterInterstitial();
}

// Pays on the rewarded event, not on the closed one, so a video closed early without that event
// earns nothing.
void TarvelAdsManager::RewardedVideoAdRewardedEvent(const AdEventArgs&) {
    auto& store = platform::prefs();
    // Wraps around like the 32-bit stored value instead of overflowing.
    auto coins = static_cast<std::uint32_t>(store.get_int(prefkeys::kCoins, 0)) +
                 static_cast<std::uint32_t>(kRewardCoins);
    // A balance of 50 becomes 350. Near the limit, 2147483600 + 300 is 2147483900 as an unsigned
    // sum, which is stored as -2147483396.
    store.set_int(prefkeys::kCoins, static_cast<std::int32_t>(coins));
    // Saved at once, before the sound, so the coins do not depend on a later save. The chime is
    // optional and is skipped when no source is set.
    store.save();
    if (auto* chime = rewardSound.get()) chime->play();
}

}  // namespace rr
