/*
 * Ad SDKs that serve nothing themselves: they record what they are asked and wait for a script to
 * give the answers. Mediation calls become lines of text in `calls`, while the banner side keeps
 * its views, completion callbacks and app-open loads. The deliver, fail and complete methods then
 * play the network's part, answering app-open loads oldest first.
 */
#include "services/ads/scripted_sdks.hpp"

#include <algorithm>

namespace rr::platform::ads {

void ScriptedMediationSdk::initialize(const std::string& app_key,
                                      const std::vector<std::string>& units) {
    // Key "k" with units "a" and "b" is recorded as "initialize k a b".
    std::string call = "initialize " + app_key;
    for (auto& u : units) call += " " + u;
    calls.push_back(std::move(call));
}

void ScriptedMediationSdk::load_interstitial() {
    // Only recorded: the ready flag does not change and no event is fired.
    calls.push_back("load_interstitial");
}

void ScriptedMediationSdk::show_interstitial(const std::string& placement) {
    calls.push_back("show_interstitial " + placement);
    // Cleared whether or not an ad was ready, so a script has to set it again before the next
    // show.
    interstitial_ready = false;
}

void ScriptedMediationSdk::load_rewarded_video() {
    calls.push_back("load_rewarded_video");
}

void ScriptedMediationSdk::show_rewarded_video(const std::string& placement) {
    calls.push_back("show_rewarded_video " + placement);
    rewarded_video_available = false;
}

void ScriptedMediationSdk::on_application_pause(bool p) {
    paused = p;
    calls.push_back(p ? "pause true" : "pause false");
}

std::size_t ScriptedMediationSdk::count(const std::string& call) const {
    // Compares whole lines, so "show_interstitial" does not count a recorded "show_interstitial
    // menu".
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
}

void ScriptedBannerView::load(const AdRequest& request) {
    // A destroyed view ignores this and the calls below, so `loads` counts only loads made while
    // it was alive.
    if (destroyed) return;
    ++loads;
    last_request = request;
}

void ScriptedBannerView::show() {
    if (!destroyed) shown = true;
}

void ScriptedBannerView::hide() {
    if (!destroyed) shown = false;
}

void ScriptedBannerView::deliver_loaded() {
    if (destroyed) return;
    // Set before the report, so a listener already finds the view shown. A delivery also shows a
    // view that was hidden before.
    shown = true;
    report_loaded();
}

void ScriptedBannerView::deliver_failed(const AdError& error) {
    if (!destroyed) report_failed(error);
}

void ScriptedBannerSdk::initialize(std::function<void()> on_complete) {
    ++initialize_calls;
    // Held until complete_initialization; a call without a callback still counts in
    // initialize_calls.
    if (on_complete) pending_initializations.push_back(std::move(on_complete));
}

std::shared_ptr<BannerView> ScriptedBannerSdk::create_banner_view(const std::string& unit_id,
                                                                  AdSize size,
                                                                  AdPosition position) {
    auto view = std::make_shared<ScriptedBannerView>(unit_id, size, position);
    views.push_back(view);
    return view;
}

void ScriptedBannerSdk::load_app_open_ad(const std::string& unit_id, const AdRequest& request,
                                         AppOpenLoaded on_loaded) {
    app_open_loads.push_back({unit_id, request, std::move(on_loaded)});
}

void ScriptedBannerSdk::complete_initialization() {
    // The list is emptied before the callbacks run, so one that calls initialize again adds to a
    // fresh list and waits for the next completion.
    auto pending = std::move(pending_initializations);
    pending_initializations.clear();
    for (auto& fn : pending) fn();
}

// Answered loads stay in the list and are passed over: with three loads and the first answered,
// this gives the second. The pointer must not be used once the list may have grown.
ScriptedBannerSdk::AppOpenLoad* ScriptedBannerSdk::oldest_waiting() {
    for (auto& l : app_open_loads)
        if (!l.answered) return &l;
    return nullptr;
}

std::size_t ScriptedBannerSdk::waiting_app_open_loads() const {
    return static_cast<std::size_t>(
        std::count_if(app_open_loads.begin(), app_open_loads.end(),
                      [](const AppOpenLoad& l) { return !l.answered; }));
}

std::shared_ptr<ScriptedAppOpenAd> ScriptedBannerSdk::deliver_app_open_ad() {
    AppOpenLoad* load = oldest_waiting();
    if (!load) return nullptr;
    // Marked before the callback runs, so a delivery made from inside it goes to the next load and
    // not to this one again.
    load->answered = true;
    auto ad = std::make_shared<ScriptedAppOpenAd>();
    // The callback may ask for another load, which grows the list: call a copy.
    AppOpenLoaded done = load->on_loaded;
    if (done) done(ad, std::nullopt);
    return ad;
}

// Answers the oldest waiting load with no ad and the given error; false means that no load was
// waiting.
bool ScriptedBannerSdk::fail_app_open_load(const AdError& error) {
    AppOpenLoad* load = oldest_waiting();
    if (!load) return false;
    load->answered = true;
    AppOpenLoaded done = load->on_loaded;
    if (done) done(nullptr, error);
    return true;
}

}  // namespace rr::platform::ads
