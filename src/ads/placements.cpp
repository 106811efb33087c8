/*
 * Turns moments in the life of scene objects into ad requests. Most hooks go through with_facade,
 * which drops the request when no facade exists, while AdBanner and LoadAdOnStart also speak to
 * the ad manager directly. Panels and screens that hide the ad icon do so through icon_step, which
 * runs the same steps as the icon's own enable and disable hooks. The store links are bound to
 * their buttons once, in start(), and MiniGamesAds runs a timed sequence around its request.
 */
#include "ads/placements.hpp"

#include "ads/plexmor_ads.hpp"
#include "ads/tarvel_ads_manager.hpp"
#include "engine/engine.hpp"

namespace rr {

namespace {

using platform::game_log;

// Runs `fn` on the facade when there is one.
template <class F>
void with_facade(F&& fn) {
    // The facade is looked up again for every request, so a placement never holds on to one whose
    // scene has ended.
    if (auto facade = PlexmorAds::Instance()) fn(*facade);
}

void big_banner(BannerPostion corner) {
    with_facade([corner](PlexmorAds& f) {
        if (corner == BannerPostion::TopRight)
            f.ShowBigBannerTopRight();
        else
            f.ShowBigBannerTopLeft();
    });
}

// The show or hide step of the first active ad icon, if there is one.
void icon_step(bool shown) {
    if (auto* icon = platform::engine().find_object_of_type<PlexmorIconAd>())
        shown ? icon->show_icon() : icon->hide_icon();
}

}  // namespace

void AdBanner::start() {
    game_log().error("Show Banner Ad");
    // This goes to the manager without the facade; with no manager the cover is left alone and no
    // banner is asked for.
    TarvelAdsManager* manager = TarvelAdsManager::instance.get();
    if (!manager) return;
    if (platform::GameObject* cover = manager->blackScreen.get()) cover->set_active(false);
    manager->showBannerAd();
}

void LoadAdOnStart::start() {
    if (auto* manager = TarvelAdsManager::instance.get()) manager->showInterstitialAd();
    with_facade([](PlexmorAds& f) { f.ShowInterstitial(); });
}

void LoadingAd::on_enable() {
    big_banner(BigBannerPostion);
    icon_step(false);
}

void PanelAds::on_enable() {
    icon_step(false);
    // A native ad panel found in the scene takes the place of the big banner, so only one of the
    // two is asked for.
    if (!engine().find_object_of_type<PlexmorNativeAd>()) big_banner(BigBannerPostion);
    with_facade([](PlexmorAds& f) { f.ShowInterstitial(); });
}

void PanelAds::on_disable() {
    with_facade([](PlexmorAds& f) { f.ShowSmartBanner(); });
    icon_step(true);
    game_log().info("OnDisable In PanelAds");
}

// If on_disable has already run on the way to destruction, it has asked for the icon again; this
// step takes that request back.
void PanelAds::on_destroy() {
    icon_step(false);
    game_log().info("OnDestroy In PanelAds");
}

void BackToMainMenuAd::on_enable() {
    // isBack is static, so it outlasts the object and its scene. The first showing in a run finds
    // it false and asks for the banner alone; the second and later ones ask for the interstitial
    // first, then the banner.
    if (isBack) with_facade([](PlexmorAds& f) { f.ShowInterstitial(); });
    with_facade([](PlexmorAds& f) { f.ShowSmartBanner(); });
    isBack = true;
}

void SelectionSceneAds::on_enable() {
    with_facade([](PlexmorAds& f) { f.ShowInterstitial(); });
}

void ShowSmartBanner::on_enable() {
    with_facade([](PlexmorAds& f) { f.ShowSmartBanner(); });
}

void PlexmorIconAd::show_icon() {
    // The facade call is optional but the log line below is not: it is written even when there is
    // no facade.
    with_facade([this](PlexmorAds& f) { f.ShowAdIcon(&game_object()); });
    game_log().info("PlexmorIconAd OnEnable");
}

void PlexmorIconAd::hide_icon() {
    with_facade([this](PlexmorAds& f) { f.HideAdIcon(&game_object()); });
    game_log().info("PlexmorIconAdOnDisable");
}

void PlexmorNativeAd::on_enable() {
    with_facade([this](PlexmorAds& f) { f.ShowNativeAd(&game_object()); });
    game_log().info("PlexmorNativeAd OnEnable");
}

void PlexmorNativeAd::on_disable() {
    with_facade([](PlexmorAds& f) { f.HideNativeAd(); });
    game_log().info("PlexmorNativeAd OnDisable");
}

void MoreAppsAdIcon::on_enable() {
    with_facade([this](PlexmorAds& f) { f.MoreAppsShowAdIcon(&game_object(), sceneIndex); });
    game_log().info("MoreAppsAdIcon OnEnable");
}

void MoreAppsAdIcon::on_disable() {
    with_facade([this](PlexmorAds& f) { f.MoreAppsHideAdIcon(&game_object(), sceneIndex); });
    game_log().info("MoreAppsAdIcon OnDisable");
}

void PrivacyPolicyAd::on_enable() {
    with_facade([](PlexmorAds& f) { f.HideBanner(); });
    icon_step(false);
}

void PrivacyPolicyAd::on_disable() {
    with_facade([](PlexmorAds& f) { f.ShowSmartBanner(); });
    icon_step(true);
}

namespace {
// Binds `operation` of the facade found now to the button on `self`'s object.
platform::Ref<platform::Button> bind_store_link(platform::Component& self,
                                                void (PlexmorAds::*operation)()) {
    // The button must sit on the same object as the component. Without one an error is logged and
    // an empty reference is returned.
    platform::Button* button = self.game_object().get_component<platform::Button>();
    if (!button) {
        game_log().errorf("{}: no button on \"{}\" to bind", self.type_name(), self.name());
        return {};
    }
    // With no facade at this moment no listener is added, yet the button is still returned to the
    // caller's field.
    if (auto facade = PlexmorAds::Instance())
        button->add_listener([facade, operation] {
            // The listener holds a reference that can become empty, since the facade ends with its
            // scene and the button may be pressed later. The check makes such a press do nothing.
            if (PlexmorAds* f = facade.get()) (f->*operation)();
        });
    return button;
}
}  // namespace

void RateUS::start() {
    RateUSButton = bind_store_link(*this, &PlexmorAds::RateUs);
}

void MoreGames::start() {
    MoreAppsButton = bind_store_link(*this, &PlexmorAds::MoreApps);
}

void MiniGamesAds::set_order(int order) {
    // Without a canvas this does nothing; start() has already logged that case once.
    if (auto* canvas = game_object().get_component<platform::Canvas>())
        canvas->sorting_order = order;
}

void MiniGamesAds::show_panel(bool shown) {
    if (platform::GameObject* panel = loadingPanal.get()) panel->set_active(shown);
}

void MiniGamesAds::start() {
    if (!game_object().get_component<platform::Canvas>())
        game_log().errorf("MiniGamesAds: no canvas on \"{}\" to raise", name());
    // Sets the resting state, order -1 with the panel hidden, which CoverAndShow returns to at its
    // end.
    set_order(kBelowOrder);
    show_panel(false);
}

// The cover comes up in the calling frame; the request itself is left to the sequence, so the
// caller does not wait for it.
void MiniGamesAds::ShowInterstitial() {
    show_panel(true);
    set_order(kAboveOrder);
    start_sequence("CoverAndShow", CoverAndShow());
}

platform::Sequence MiniGamesAds::CoverAndShow() {
    co_await platform::wait_seconds(2.5);
    with_facade([](PlexmorAds& f) { f.ShowInterstitial(); });
    co_await platform::wait_seconds(0.5);
    set_order(kBelowOrder);
    show_panel(false);
}

}  // namespace rr
