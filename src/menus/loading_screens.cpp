/*
 * Drives the progress displays between screens. For a real load, load_screen() hands over to
 * Follow(), which copies the engine's progress to the bar and lets the scene in. The timed
 * overlays load nothing: enabling one starts Fill(), which advances the bar each frame, calls the
 * subclass hooks past the mark and at full, then deactivates the object. PlayerCheck carries the
 * finished state out to the watching screen.
 */
#include "menus/loading_screens.hpp"

#include "ads/placements.hpp"
#include "menus/scene_fields.hpp"

#include <utf8.h>

#include <iterator>

namespace rr::menus {

namespace {
constexpr int kFirstScene = 0;
// A held background load stops here until it is let in.
constexpr float kHeldProgress = 0.9f;
}  // namespace

// ---------------------------------------------------------------- loading

loading::loading() {
    expose_text(*this, "load_screen", [this](const std::string& scene) { load_screen(scene); });
    on_message("Chating", [this] { start_sequence("Chating", Chating()); });
}

void loading::load_screen(const std::string& Sean) {
    // Game time may stand at 0 here, since PanelDealy stops it on closing unless told otherwise.
    engine().set_time_scale(1);
    show(ref(load, "loading", "load"));
    auto op = engine().load_scene_async(Sean);  // an unknown name is logged by the engine
    if (!op) return;
    // Set before Follow() starts, so the new scene waits until the bar has been set to full.
    op->allow_scene_activation = false;
    start_sequence("load_screen", Follow(std::move(op)));
}

platform::Sequence loading::Follow(std::shared_ptr<platform::SceneLoadOperation> op) {
    while (!op->is_done()) {
        platform::Slider* bar = slider.get();
        if (bar) bar->set_value(op->progress());
        // An equality, not a threshold: kHeldProgress must be exactly the float that a held load
        // reports.
        if (op->progress() == kHeldProgress) {
            if (bar) bar->set_value(1.0f);
            op->allow_scene_activation = true;
        }
        co_await platform::next_frame();
    }
}

platform::Sequence loading::Chating() {
    std::string line = sentences;
    // utf8to16() throws on malformed input, so bad bytes are replaced first.
    if (!utf8::is_valid(line.begin(), line.end())) {
        line = utf8::replace_invalid(sentences);
        engine().log().errorf("loading: the line \"{}\" is not valid UTF-8; bad bytes replaced",
                              line);
    }
    const std::u16string units = utf8::utf8to16(line);
    // The two halves of a pair show together, when the second is typed.
    char16_t pending_high = 0;
    for (char16_t u : units) {
        if (platform::Text* text = dailog.get()) {
            if (utf8::internal::is_lead_surrogate(u)) {
                pending_high = u;
            } else {
                std::u16string piece;
                // utf16to8() needs whole pairs. U+1F600 arrives as D83D, then DE00: the first is
                // held for one wait and both are appended together, so the character costs two
                // waits, 0.1 seconds at the default speed.
                if (pending_high) piece += pending_high;
                piece += u;
                pending_high = 0;
                utf8::utf16to8(piece.begin(), piece.end(), std::back_inserter(text->text));
            }
        }
        co_await platform::wait_seconds(TypingSpeed);
    }
}

// ---------------------------------------------------------------- the timed overlays

void FillingOverlay::start_filling() {
    // Fill() advances by game time; at scale 0 the bar would never move.
    engine().set_time_scale(1);
    start_sequence("Fill", Fill());
}

void FillingOverlay::empty_bar() {
    if (platform::Image* bar = ref(Bar, type_name(), "Bar")) bar->set_fill_amount(0.0f);
}

platform::Sequence FillingOverlay::Fill() {
    for (;;) {
        co_await platform::next_frame();
        platform::Image* bar = ref(Bar, type_name(), "Bar");
        if (!bar) co_return;
        // With TimeDelay 2, a frame of 0.02 seconds adds 0.01, so about 100 such frames fill the
        // bar.
        bar->set_fill_amount(bar->fill_amount() +
                             static_cast<float>(engine().delta_time() / TimeDelay));
        if (bar->fill_amount() > kPlacementsAt) past_placement_mark();
        if (bar->fill_amount() == 1.0f) {
            // Comes before the deactivation, so PlayerCheck is already set when on_disable() runs.
            filled();
            game_object().set_active(false);
            stop_all_sequences();
            co_return;
        }
    }
}

void PanelDealy::on_enable() {
    Check = true;
    PlayerCheck = false;
    start_filling();
}

void PanelDealy::start() {
    ins = this;
}

void PanelDealy::past_placement_mark() {
    // Fill() calls this on each frame past the mark; Check lets only the first through.
    if (!Check) return;
    // In this order, each only while the placements are still to come (one of them may end
    // the showing).
    if (Check) switch_placement<PanelAds>(true);
    if (Check) switch_placement<ShowSmartBanner>(true);
    if (Check) switch_placement<SelectionSceneAds>(true);
    if (Check) switch_placement<LoadingAd>(true);
    Check = false;
}

void PanelDealy::on_disable() {
    switch_placement<SelectionSceneAds>(false);
    // Rearms the placements only; PlayerCheck stays set, so the screen can still read it after the
    // overlay closes.
    Check = true;
    empty_bar();
    if (!isNeededTimeScale) engine().set_time_scale(0);
}

void LoadingDelay::on_enable() {
    start_filling();
}

void LoadingDelay::past_placement_mark() {
    if (!Check) return;
    switch_placement<LoadingAd>(true);
    Check = false;
}

// ---------------------------------------------------------------- MiniGameIndex

MiniGameIndex::MiniGameIndex() {
    on_message("LoadScene", [this] { LoadScene(); });
}

void MiniGameIndex::LoadScene() {
    engine().load_scene(kFirstScene);
}

}  // namespace rr::menus
