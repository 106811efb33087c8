/*
 * Answers ad requests from a fixed list of creatives and draws the full-screen ad and the banners
 * as engine objects. A request waits in a list until poll finds it due, decides whether it fills,
 * picks the next creative of its kind and posts the answer. A full-screen ad enters through
 * present, which takes the single showing_ slot, and leaves through end_showing, reached from
 * close or finish. Banner views hold the network weakly and load through the same list, while the
 * network keeps weak references to them for its state and click lookups.
 */
#include "services/ads/house_ads.hpp"

#include "services/ads/ad_sdks.hpp"
#include "services/ads/house_sdks.hpp"
#include "services/device/pictures.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rr::platform::ads {

namespace {

// Sizes next_of_kind_, which kind_index indexes unchecked, so the value of every HouseAdKind has
// to stay below it.
constexpr std::size_t kKindCount = 4;
// Where the parts of an ad sit on the reference screen.
constexpr glm::vec2 kFullScreenPicture{960, 540};
constexpr glm::vec2 kCloseButton{150, 70};
constexpr glm::vec2 kBannerPicture{728, kAdaptiveLandscapeBannerHeight};

std::size_t kind_index(HouseAdKind k) {
    return static_cast<std::size_t>(k);
}

// The creative's picture as a sprite, its file decoded the first time an ad shows it.
std::shared_ptr<Sprite> sprite_of(const HouseCreative& c, Log& log) {
    std::string why;
    auto pixels = c.pixels(&why);
    // Missing pixels without a reason give a null sprite silently; only a stated reason is logged.
    if (!pixels) {
        if (!why.empty())
            log.errorf("HouseAds: the picture of \"{}\" cannot be shown ({}); the ad shows without it",
                       c.id, why);
        return nullptr;
    }
    return make_sprite(pixels, whole_texture(*pixels), {0.5f, 0.5f}, 100.0f);
}

// A text at `anchor` + `offset` of its parent; taps pass through it to what it is on.
Text& add_text(GameObject& parent, std::string name, std::string text, int size, glm::vec2 anchor,
               glm::vec2 offset, glm::vec2 box) {
    GameObject& o = parent.add_child(std::move(name));
    rect_transform(o).place(anchor, offset, box);
    auto& t = o.add_component<Text>();
    t.text = std::move(text);
    t.font_size = size;
    t.raycast_target = false;
    return t;
}

}  // namespace

// ---------------------------------------------------------------- network

std::shared_ptr<HouseAdNetwork> HouseAdNetwork::install(Engine& engine,
                                                        std::vector<HouseCreative> creatives) {
    auto net = std::make_shared<HouseAdNetwork>(engine, std::move(creatives));
    net->mediation_ = make_house_mediation_sdk(net);
    net->banner_ = make_house_banner_sdk(net);
    // The poll function holds the network strongly, so it stays alive until another install
    // replaces that function, even if the caller drops the returned pointer.
    install_ad_sdks(engine, net->mediation_, net->banner_, [net] { net->poll(); });
    return net;
}

HouseAdNetwork::HouseAdNetwork(Engine& engine, std::vector<HouseCreative> creatives)
    : engine_(engine), creatives_(std::move(creatives)), next_of_kind_(kKindCount, 0) {}

HouseAdNetwork::~HouseAdNetwork() = default;

// Out-of-range rates are clamped, so 1.7 becomes 1 and -0.2 becomes 0, while NaN or an infinity
// keeps the current rate.
void HouseAdNetwork::set_fill_rate(double rate) {
    fill_rate_ = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : fill_rate_;
}

void HouseAdNetwork::set_latency(double seconds) {
    if (std::isfinite(seconds) && seconds >= 0) latency_ = seconds;
}

std::shared_ptr<MediationSdk> HouseAdNetwork::mediation() {
    return mediation_;
}
std::shared_ptr<BannerSdk> HouseAdNetwork::banner() {
    return banner_;
}

// The queued call holds the network weakly and is dropped once the network is gone. That is what
// lets callers capture a raw `this` or a pointer into creatives_ in `fn`.
void HouseAdNetwork::post(std::function<void()> fn) {
    engine_.main_thread().post([self = weak_from_this(), fn = std::move(fn)] {
        if (self.lock()) fn();
    });
}

// The due time is fixed here: a request made at 10.0 with a latency of 1 is due at 11.0, and a
// later set_latency does not move it.
void HouseAdNetwork::request(HouseAdKind kind, std::function<void(const HouseCreative*)> answer) {
    requests_.push_back({engine_.unscaled_time() + latency_, kind, std::move(answer)});
}

// Takes the creatives of a kind in turn: with three of them the picks run 0, 1, 2, 0. The pointer
// stays valid as long as the network, because creatives_ is not changed after construction.
const HouseCreative* HouseAdNetwork::pick(HouseAdKind kind) {
    std::vector<const HouseCreative*> of_kind;
    for (auto& c : creatives_)
        if (c.kind == kind) of_kind.push_back(&c);
    if (of_kind.empty()) return nullptr;
    std::size_t& next = next_of_kind_[kind_index(kind)];
    const HouseCreative* c = of_kind[next % of_kind.size()];
    ++next;
    return c;
}

// The two ends return before a random number is drawn, so they are exact. In between, a rate of
// 0.25 fills when the draw is below 0.25.
bool HouseAdNetwork::fills() {
    if (fill_rate_ >= 1.0) return true;
    if (fill_rate_ <= 0.0) return false;
    return engine_.random().value() < fill_rate_;
}

void HouseAdNetwork::poll() {
    // The video plays on while the game is in the background behind it.
    play_video();
    if (paused_ || requests_.empty()) return;
    const double now = engine_.unscaled_time();
    const auto is_due = [now](const Request& r) { return r.due <= now + 1e-9; };
    if (std::none_of(requests_.begin(), requests_.end(), is_due)) return;
    // Answered in the order asked; a request made by an answer waits for a later poll.
    std::vector<Request> due;
    // Due requests are moved out before any is answered, which keeps the rest in their order and
    // leaves requests_ free to grow afterwards.
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (is_due(*it)) {
            due.push_back(std::move(*it));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : due) {
        // The fill is decided before the pick, so a request that gets no fill does not use up a
        // turn in the rotation.
        const HouseCreative* c = fills() ? pick(r.kind) : nullptr;
        post([answer = std::move(r.answer), c] { answer(c); });
    }
}

// The creative is kept by address while the ad is up, so it must outlive the showing. On a false
// return the callbacks are dropped without being called.
bool HouseAdNetwork::present(HouseAdKind kind, const HouseCreative& creative,
                             FullScreenCallbacks callbacks) {
    if (showing_) return false;
    // Over everything, and taking every tap: nothing of the game below can be touched.
    GameObject& root = engine_.persistent_scene().create("HouseAd");
    root.add_component<Canvas>().sorting_order = kFullScreenAdCanvasOrder;
    root.add_component<Image>().color = {0, 0, 0, 1};

    // The buttons belong to the scene and may outlast the network, so they hold it weakly; the
    // lock in each listener keeps it alive during the call.
    auto weak = weak_from_this();
    GameObject& picture = root.add_child("Creative");
    rect_transform(picture).place(anchor::centre, {0, 40}, kFullScreenPicture);
    picture.add_component<Image>().sprite = sprite_of(creative, engine_.log());
    picture.add_component<Button>().add_listener([weak] {
        if (auto n = weak.lock()) n->click();
    });
    add_text(root, "Caption", creative.caption, 32, anchor::bottom, {0, 70}, {1100, 60});
    // Stays empty for other kinds, which play_video leaves alone before it looks at the countdown.
    Ref<Text> countdown;
    if (kind == HouseAdKind::RewardedVideo) {
        add_text(root, "Reward", "Watch the video to its end to earn the reward", 24,
                 anchor::bottom, {0, 25}, {1100, 36});
        countdown =
            Ref<Text>(add_text(root, "Countdown", "", 28, anchor::top_left, {150, -55}, {260, 50}));
    }
    GameObject& close_button = root.add_child("Close");
    rect_transform(close_button).place(anchor::top_right, {-95, -55}, kCloseButton);
    auto& close_face = close_button.add_component<Image>();
    close_face.color = {0.22f, 0.25f, 0.33f, 1};  // the game's secondary buttons
    close_face.corner_radius = 18.0f;
    close_button.add_component<Button>().add_listener([weak] {
        if (auto n = weak.lock()) n->close();
    });
    add_text(close_button, "Label", "Close", 24, anchor::centre, {0, 0}, kCloseButton).face =
        Text::Face::Bold;

    showing_ = Showing{kind,
                       &creative,
                       std::move(callbacks),
                       Ref<GameObject>(root),
                       engine_.unscaled_time() + kRewardedVideoSeconds,
                       countdown};
    // Writes the first countdown text now, so the label is not blank until the next poll.
    play_video();
    // As on a phone, the ad's own screen sends the game to the background until it closes.
    post([this] { engine_.send_application_pause(true); });
    return true;
}

void HouseAdNetwork::play_video() {
    if (!showing_ || showing_->kind != HouseAdKind::RewardedVideo) return;
    const double left = showing_->ends_at - engine_.unscaled_time();
    // The small tolerance lets the video end on the frame that reaches ends_at despite rounding in
    // the subtraction.
    if (left <= 1e-9) {
        finish();
        return;
    }
    // Seconds are rounded up: 14.2 left reads 15 and 14.0 reads 14, where the subtracted sliver
    // stops a rounding error from turning 14.0 into 15.
    if (Text* t = showing_->countdown.get())
        t->text = fmt::format("Reward in {} s", static_cast<int>(std::ceil(left - 1e-9)));
}

void HouseAdNetwork::end_showing() {
    if (!showing_) return;
    if (GameObject* root = showing_->root.get()) engine_.destroy(*root);
    // The callback is moved out first because the reset destroys it. Clearing showing_ before the
    // callback runs lets that callback present the next ad.
    auto closed = std::move(showing_->callbacks.closed);
    showing_.reset();
    if (closed) post(std::move(closed));
    post([this] { engine_.send_application_pause(false); });
}

bool HouseAdNetwork::close() {
    if (!showing_) return false;
    end_showing();
    return true;
}

bool HouseAdNetwork::finish() {
    if (!showing_ || showing_->kind != HouseAdKind::RewardedVideo) return false;
    // The reward is posted before end_showing posts the closed callback, so the reward is queued
    // first. Leaving through close() skips this line and pays nothing.
    if (auto paid = std::move(showing_->callbacks.watched_to_end)) post(std::move(paid));
    end_showing();
    return true;
}

bool HouseAdNetwork::click() {
    if (showing_) {
        open_link(*showing_->creative);
        // Copied rather than moved, because the ad stays up after a click and a further click has
        // to report again.
        if (auto clicked = showing_->callbacks.clicked) post(std::move(clicked));
        return true;
    }
    if (const HouseCreative* c = banner_creative()) {
        open_link(*c);
        return true;
    }
    return false;
}

void HouseAdNetwork::open_link(const HouseCreative& c) {
    if (c.link.empty())
        engine_.log().errorf("HouseAds: the ad \"{}\" has no link to open", c.id);
    else
        engine_.app().open_url(c.link);
}

std::optional<HouseAdKind> HouseAdNetwork::full_screen_kind() const {
    if (!showing_) return std::nullopt;
    return showing_->kind;
}

const HouseCreative* HouseAdNetwork::full_screen_creative() const {
    return showing_ ? showing_->creative : nullptr;
}

// Dropping dead and destroyed views here keeps the list from growing as banners are remade.
// Between registrations they remain, so the lookups below skip them too.
void HouseAdNetwork::register_banner(std::weak_ptr<HouseBannerView> view) {
    std::erase_if(banners_, [](const auto& w) {
        auto v = w.lock();
        return !v || v->destroyed();
    });
    banners_.push_back(std::move(view));
}

// One visible view is enough for Shown, whatever the others are. A live view that is still loading
// counts as Hidden.
BannerState HouseAdNetwork::banner_state() const {
    BannerState state = BannerState::None;
    for (auto& w : banners_) {
        auto v = w.lock();
        if (!v || v->destroyed()) continue;
        if (v->visible()) return BannerState::Shown;
        state = BannerState::Hidden;
    }
    return state;
}

const HouseCreative* HouseAdNetwork::banner_creative() const {
    for (auto& w : banners_)
        if (auto v = w.lock(); v && !v->destroyed() && v->visible()) return v->creative();
    return nullptr;
}

// ---------------------------------------------------------------- banner view

HouseBannerView::HouseBannerView(std::weak_ptr<HouseAdNetwork> network, std::string unit_id,
                                 AdSize size)
    : network_(std::move(network)),
      unit_id_(std::move(unit_id)),
      width_(size.width == AdSize::kFullWidth ? static_cast<int>(kReferenceScreen.x) : size.width),
      height_(size.orientation == AdOrientation::Landscape ? kAdaptiveLandscapeBannerHeight : 50) {}

HouseBannerView::~HouseBannerView() {
    // A view the game let go of without destroying it leaves the screen with it.
    if (!destroyed_) destroy();
}

// Does nothing if the network is gone or the object already exists. The view must already be owned
// by a shared_ptr, or the tap listener below would hold an empty weak pointer.
void HouseBannerView::place_on_screen() {
    auto net = network_.lock();
    if (!net || root_) return;
    GameObject& root = net->engine().persistent_scene().create("HouseBanner");
    root.add_component<Canvas>().sorting_order = kBannerCanvasOrder;
    // The view spans the top of the screen; only its picture, centred, is drawn and tapped.
    GameObject& picture = root.add_child("Creative");
    rect_transform(picture).place(anchor::top, {0, -height_ / 2.0f}, kBannerPicture);
    picture.add_component<Image>();
    // The caption reads on a dark strip across the picture's middle.
    GameObject& strip = picture.add_child("CaptionStrip");
    rect_transform(strip).place(anchor::centre, {0, 0}, {kBannerPicture.x * 0.62f, 34});
    auto& strip_face = strip.add_component<Image>();
    strip_face.color = {0.06f, 0.08f, 0.12f, 0.9f};
    strip_face.corner_radius = 17.0f;
    strip_face.raycast_target = false;
    picture.add_component<Button>().add_listener([self = weak_from_this()] {
        auto v = self.lock();
        auto n = v ? v->network_.lock() : nullptr;
        // Opens this view's own link instead of calling click(), which would prefer a full-screen
        // ad or an earlier visible banner. A visible view has a creative, so the dereference
        // holds.
        if (n && v->visible()) n->open_link(*v->creative());
    });
    // The caption must be the root's second child, after the picture, because refresh finds both
    // by index.
    add_text(root, "Caption", "", 20, anchor::top, {0, -height_ / 2.0f},
             {kBannerPicture.x * 0.6f, 32});
    root_ = Ref<GameObject>(root);
    // Hides the new object while there is no creative, or fills it in if a load was answered
    // before it was placed.
    refresh();
}

bool HouseBannerView::visible() const {
    return !destroyed_ && creative_ && wanted_visible_;
}

// Brings the object in line with the view's state; every change to the creative or the wanted
// visibility ends here. Without an object it does nothing, and place_on_screen catches up later.
void HouseBannerView::refresh() {
    GameObject* root = root_.get();
    if (!root) return;
    if (creative_) {
        auto* image = root->child(0).get_component<Image>();
        auto net = network_.lock();
        if (image && net) image->sprite = sprite_of(*creative_, net->engine().log());
        if (auto* caption = root->child(1).get_component<Text>())
            caption->text = creative_->caption;
    }
    root->set_active(visible());
}

void HouseBannerView::load(const AdRequest& /*request*/) {
    auto net = network_.lock();
    if (!net || destroyed_) return;
    auto self = weak_from_this();
    if (unit_id_.empty()) {
        // Posted so that the failure arrives after load has returned, as the answer to a real
        // request does.
        net->post([self] {
            if (auto v = self.lock(); v && !v->destroyed_)
                v->report_failed({house_errors::kInvalidRequest, "Invalid ad unit id"});
        });
        return;
    }
    // With two loads under way the first carries 1 and the second 2, so the first answer no longer
    // matches and is dropped without a callback.
    const int generation = ++generation_;
    net->request(HouseAdKind::Banner, [self, generation](const HouseCreative* c) {
        auto v = self.lock();
        if (!v || v->destroyed_ || generation != v->generation_) return;
        // A failed reload leaves the earlier creative in place, so a banner already on screen
        // stays there.
        if (!c) return v->report_failed(house_errors::no_fill());
        v->creative_ = c;
        // The object is updated before the callbacks run, so they find the new creative in place.
        v->refresh();
        v->report_loaded();
    });
}

// Before the first load is answered this just records the wish, and the banner appears when its
// creative arrives.
void HouseBannerView::show() {
    if (destroyed_) return;
    wanted_visible_ = true;
    refresh();
}

void HouseBannerView::hide() {
    if (destroyed_) return;
    wanted_visible_ = false;
    refresh();
}

void HouseBannerView::destroy() {
    if (destroyed_) return;
    // Set first and never cleared, so answers still on their way are ignored. The object can be
    // removed only while the network lives, since the engine is reached through it.
    destroyed_ = true;
    auto net = network_.lock();
    if (GameObject* root = root_.get(); root && net) net->engine().destroy(*root);
}

}  // namespace rr::platform::ads
