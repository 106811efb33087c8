/*
 * Serves pictures from a local catalogue as adverts through the mediation and banner SDK
 * interfaces. A load becomes a request in the network, which waits out the latency; poll then
 * answers it with a creative or null, and the asking SDK object or banner view turns the answer
 * into a loaded or failed event. Full-screen ads go through present, one at a time, and end
 * through close or finish. Callbacks are queued on the engine's main thread, so a caller returns
 * before the events of its call arrive. Ads are handed around as pointers into the network's
 * creatives_, so that list must not change once the network is built.
 */
#include "platform/ads/house_ads.hpp"

#include "platform/ads/ad_sdks.hpp"
#include "platform/device/pictures.hpp"
#include "platform/engine.hpp"
#include "platform/ui.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <set>

namespace rr::platform::ads {

namespace {

// The length of this table also sizes next_of_kind_, which kind_index indexes by the enum value.
// The kinds therefore need the values 0 to 3, and a new kind must be added here as well.
constexpr std::array<HouseAdKind, 4> kKinds = {HouseAdKind::Interstitial,
                                               HouseAdKind::RewardedVideo, HouseAdKind::AppOpen,
                                               HouseAdKind::Banner};
// The width a banner takes when its size asks for the full width instead of a number.
constexpr int kReferenceScreenWidth = 1280;
constexpr char kNetworkName[] = "house";

// Error codes of the house network.
constexpr int kInvalidRequest = 1;
constexpr int kNoFill = 3;
constexpr int kAlreadyUsed = 4;
constexpr int kAnotherAdOnScreen = 5;
constexpr int kNoAdsToShow = 509;
constexpr int kUnitNotInitialized = 508;

// The mediation SDK's ad-unit names.
constexpr char kInterstitialUnit[] = "interstitial";
constexpr char kRewardedVideoUnit[] = "rewardedvideo";

std::size_t kind_index(HouseAdKind k) {
    return static_cast<std::size_t>(k);
}

AdInfo info_of(const HouseCreative& c, const std::string& unit) {
    return {kNetworkName, unit, c.id};
}

AdError no_fill() {
    return {kNoFill, "No fill"};
}

// Creatives read by load_house_creatives have a decoded picture; null covers one handed to install
// without it, and the ad then appears with no sprite.
std::shared_ptr<Sprite> sprite_of(const HouseCreative& c) {
    if (!c.picture) return nullptr;
    return make_sprite(c.picture, whole_texture(*c.picture), {0.5f, 0.5f}, 100.0f);
}

Text& add_text(GameObject& parent, std::string name, std::string text, int size) {
    auto& t = parent.add_child(std::move(name)).add_component<Text>();
    t.text = std::move(text);
    t.font_size = size;
    return t;
}

// A link of the build settings, by the name the catalogue gives it.
std::optional<std::string> link_named(const BuildSettings& build, std::string_view name) {
    if (name == "rate_us_url") return build.rate_us_url;
    if (name == "more_games_url") return build.more_games_url;
    // An unknown name gives nullopt, while a known name with no setting behind it gives an empty
    // string. The loader leaves out the first and keeps the second.
    return std::nullopt;
}

// The name is appended to the catalogue's folder, so a separator or ".." could lead to another
// folder, and an embedded NUL would cut the path short when it reaches the system.
bool plain_file_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::optional<std::string> read_file(const std::filesystem::path& p) {
    // Binary mode keeps picture bytes as they are on systems that would otherwise translate line
    // ends.
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// ---------------------------------------------------------------- mediation

class HouseMediationSdk : public MediationSdk,
                          public std::enable_shared_from_this<HouseMediationSdk> {
  public:
    // The network owns this SDK through mediation_, so the way back is a weak pointer; a shared
    // one would form a cycle and neither would be freed.
    explicit HouseMediationSdk(std::weak_ptr<HouseAdNetwork> net) : net_(std::move(net)) {}

    void initialize(const std::string& app_key, const std::vector<std::string>& units) override {
        auto net = net_.lock();
        if (!net) return;
        if (app_key.empty()) {
            net->engine().log().error(
                "HouseAds: the mediation SDK was started without an app key; it stays off");
            return;
        }
        // Units are added before the check for an earlier start, so a second call can still bring
        // new units, but the completion event is fired for the first successful call alone.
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

    // While paused, poll answers nothing. Requests that come due meanwhile are kept and answered
    // by the first poll after the pause ends.
    void on_application_pause(bool paused) override {
        if (auto net = net_.lock()) net->set_paused(paused);
    }

  private:
    // One ad unit's state: empty, loading from the request until its answer, or holding a ready
    // creative until it is shown. The unit name is kept for the info sent with the events.
    struct Slot {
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
        // Two checks guard the call: post drops it if the network is gone, and the weak pointer
        // drops it if this SDK is gone.
        net->post([self = weak_from_this(), fn = std::move(fn)] {
            if (auto s = self.lock()) fn(*s);
        });
    }

    void load(Slot& slot, const char* unit, HouseAdKind kind, MediationEvent loaded,
              MediationEvent failed) {
        auto net = net_.lock();
        if (!net) return;
        // A unit must have been named in initialize. The failure is queued like a real answer, so
        // the game gets its event after load has returned.
        if (!units_.contains(unit)) {
            later([failed, unit](HouseMediationSdk& s) {
                AdEventArgs args;
                args.error = AdError{kUnitNotInitialized, std::string("the ad unit \"") + unit +
                                                              "\" is not initialized"};
                s.fire(failed, args);
            });
            return;
        }
        // A repeated load in either state is ignored without an event; the game hears from the
        // load already running or has heard already.
        if (slot.ready || slot.loading) return;  // one ad per unit, as the networks keep it
        slot.loading = true;
        slot.unit = unit;
        // The raw pointer leads to a member of this SDK, so the answer may use it only after
        // self.lock() has shown that the SDK still exists.
        Slot* at = &slot;
        net->request(kind, [self = weak_from_this(), at, loaded, failed](const HouseCreative* c) {
            auto s = self.lock();
            if (!s) return;
            at->loading = false;
            at->ready = c;
            AdEventArgs args;
            if (c)
                args.info = info_of(*c, at->unit);
            else
                args.error = no_fill();
            // Fired directly because the network has already queued this answer on the main
            // thread.
            s->fire(c ? loaded : failed, args);
        });
    }

    void show(Slot& slot, HouseAdKind kind, const std::string& placement, ShowEvents ev) {
        auto net = net_.lock();
        if (!net) return;
        // Failures before the ad opens are reported through the queue, so the show call itself
        // raises no event.
        auto fail = [this, ev](AdError error) {
            later([ev, error](HouseMediationSdk& s) {
                AdEventArgs args;
                args.error = error;
                s.fire(ev.failed, args);
            });
        };
        if (!slot.ready) return fail({kNoAdsToShow, "No ads to show"});
        // This refers to the creative in the network's list, not to the slot, so it stays valid
        // when slot.ready is cleared below.
        const HouseCreative& c = *slot.ready;
        AdEventArgs with_info;
        with_info.info = info_of(c, slot.unit);
        HouseAdNetwork::FullScreenCallbacks callbacks;
        auto self = weak_from_this();
        callbacks.closed = [self, ev, with_info] {
            if (auto s = self.lock()) s->fire(ev.closed, with_info);
        };
        if (kind == HouseAdKind::Interstitial) {
            callbacks.clicked = [self, with_info] {
                if (auto s = self.lock()) s->fire(MediationEvent::InterstitialClicked, with_info);
            };
        } else {
            AdEventArgs reward = with_info;
            // The reward carries the placement name given to show, with a fixed 300 coins.
            reward.placement = AdPlacement{placement, "coins", 300};
            // Set for rewarded videos only, and run by finish; closing the ad early skips it.
            // Clicks, in turn, are reported for interstitials only.
            callbacks.watched_to_end = [self, reward] {
                if (auto s = self.lock()) s->fire(MediationEvent::RewardedVideoRewarded, reward);
            };
        }
        if (!net->present(kind, c, std::move(callbacks)))
            return fail({kAnotherAdOnScreen, "Another ad is on screen"});
        // Cleared only after present has accepted the ad. When another ad is on screen the slot
        // keeps its creative, so the game can try again without a new load; after a success the
        // empty slot lets the next load through.
        slot.ready = nullptr;
        later([ev, kind, with_info](HouseMediationSdk& s) {
            s.fire(ev.opened, with_info);
            // A rewarded video reports itself unavailable at this point, because showing it has
            // used up the loaded ad.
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
    // The creative is held by reference and not copied, so it must outlive this ad; it belongs to
    // the network's list.
    HouseAppOpenAd(std::weak_ptr<HouseAdNetwork> net, const HouseCreative& c)
        : net_(std::move(net)), creative_(c) {}

    void show() override {
        auto net = net_.lock();
        if (!net) return;
        // The queued reports hold the ad weakly. If the game lets go of the ad while it is on
        // screen, the later closed report is dropped.
        auto self = weak_from_this();
        auto fail = [&](AdError e) {
            net->post([self, e] {
                if (auto s = self.lock()) s->report_failed_to_show(e);
            });
        };
        // One ad object can be shown once. The flag is set after present succeeds, so an attempt
        // refused because of another ad does not use it up.
        if (used_) return fail({kAlreadyUsed, "The app open ad has already been shown"});
        HouseAdNetwork::FullScreenCallbacks callbacks;
        callbacks.closed = [self] {
            if (auto s = self.lock()) s->report_closed();
        };
        if (!net->present(HouseAdKind::AppOpen, creative_, std::move(callbacks)))
            return fail({kAnotherAdOnScreen, "Another ad is on screen"});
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
    const HouseCreative& creative_;
    bool used_ = false;
};

// ---------------------------------------------------------------- banner SDK

class HouseBannerSdk : public BannerSdk {
  public:
    explicit HouseBannerSdk(std::weak_ptr<HouseAdNetwork> net) : net_(std::move(net)) {}

    void initialize(std::function<void()> on_complete) override {
        auto net = net_.lock();
        // The completion is queued, not called here, and an empty callback is simply skipped.
        if (net && on_complete) net->post(std::move(on_complete));
    }

    std::shared_ptr<BannerView> create_banner_view(const std::string& unit_id, AdSize size,
                                                   AdPosition position) override {
        auto net = net_.lock();
        // Another position is logged but not refused; the caller still gets a working view.
        if (net && position != AdPosition::Top)
            net->engine().log().error(
                "HouseAds: only top banners are served; the banner goes to the top");
        auto view = std::make_shared<HouseBannerView>(net_, unit_id, size);
        // Placing is a separate step after make_shared, because the view's tap handler needs
        // weak_from_this, which yields nothing inside a constructor.
        view->place_on_screen();
        if (net) net->register_banner(view);
        return view;
    }

    void load_app_open_ad(const std::string& unit_id, const AdRequest& /*request*/,
                          AppOpenLoaded on_loaded) override {
        auto net = net_.lock();
        // Without a callback there is nobody to hand the ad to, so no request is made.
        if (!net || !on_loaded) return;
        if (unit_id.empty()) {
            net->post([on_loaded] {
                on_loaded(nullptr, AdError{kInvalidRequest, "Invalid ad unit id"});
            });
            return;
        }
        // The callback gets either an ad and no error, or a null ad and an error. Each fill makes
        // a new ad object, even when the same creative comes round again.
        net->request(HouseAdKind::AppOpen, [weak = net_, on_loaded](const HouseCreative* c) {
            if (!c) return on_loaded(nullptr, no_fill());
            on_loaded(std::make_shared<HouseAppOpenAd>(weak, *c), std::nullopt);
        });
    }

  private:
    std::weak_ptr<HouseAdNetwork> net_;
};

}  // namespace

// ---------------------------------------------------------------- names and catalogue

const char* house_ad_kind_name(HouseAdKind kind) {
    // These names are also the "kind" texts accepted in the catalogue, through
    // house_ad_kind_from_name; changing one makes existing entries of that kind unknown.
    switch (kind) {
        case HouseAdKind::Interstitial:
            return "interstitial";
        case HouseAdKind::RewardedVideo:
            return "rewarded";
        case HouseAdKind::AppOpen:
            return "app-open";
        case HouseAdKind::Banner:
            return "banner";
    }
    return "unknown";
}

std::optional<HouseAdKind> house_ad_kind_from_name(std::string_view name) {
    for (HouseAdKind k : kKinds)
        if (name == house_ad_kind_name(k)) return k;
    return std::nullopt;
}

// A missing or malformed catalogue gives an empty list, and a faulty entry is logged and left out
// while the others still load. No entry is half filled: it is added after its texts, link name and
// picture have all passed.
std::vector<HouseCreative> load_house_creatives(const std::filesystem::path& folder,
                                                const BuildSettings& build, Log& log) {
    std::vector<HouseCreative> out;
    const std::filesystem::path file = folder / kHouseAdsCatalogue;
    auto text = read_file(file);
    if (!text) {
        log.errorf("HouseAds: no catalogue at \"{}\"; the house network has no ads to serve",
                   file.string());
        return out;
    }
    // The false turns off exceptions, so broken JSON comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("creatives") ||
        !doc["creatives"].is_array()) {
        log.errorf(
            "HouseAds: \"{}\" is not a catalogue (an object with a \"creatives\" list); "
            "the house network has no ads to serve",
            file.string());
        return out;
    }
    std::size_t index = 0;
    for (const auto& entry : doc["creatives"]) {
        // The number counts from 0 and includes entries left out, so "creative 2" is the third
        // entry in the list.
        const std::string where =
            fmt::format("HouseAds: creative {} of \"{}\"", index++, file.string());
        // The key is checked before it is read, because indexing a const JSON object with a
        // missing key is undefined. A value that is not a string counts as missing.
        auto field = [&](const char* name) -> std::optional<std::string> {
            if (!entry.is_object() || !entry.contains(name) || !entry[name].is_string())
                return std::nullopt;
            return entry[name].get<std::string>();
        };
        auto id = field("id"), kind = field("kind"), picture = field("picture"),
             caption = field("caption"), link = field("link");
        if (!id || !kind || !picture || !caption || !link) {
            log.errorf("{} needs the texts id, kind, picture, caption and link; left out", where);
            continue;
        }
        auto k = house_ad_kind_from_name(*kind);
        if (!k) {
            log.errorf("{} (\"{}\"): unknown kind \"{}\"; left out", where, *id, *kind);
            continue;
        }
        auto url = link_named(build, *link);
        if (!url) {
            log.errorf(
                "{} (\"{}\"): the link must be rate_us_url or more_games_url, not \"{}\"; "
                "left out",
                where, *id, *link);
            continue;
        }
        // An empty link does not drop the entry: the ad can still be shown, and open_link logs an
        // error when it is tapped.
        if (url->empty())
            log.errorf("{} (\"{}\"): the build settings have no {}; a tap on it opens nothing",
                       where, *id, *link);
        if (!plain_file_name(*picture)) {
            log.errorf(
                "{} (\"{}\"): the picture must be a file name beside the catalogue, not "
                "\"{}\"; left out",
                where, *id, *picture);
            continue;
        }
        auto bytes = read_file(folder / *picture);
        if (!bytes) {
            log.errorf("{} (\"{}\"): the picture \"{}\" cannot be read; left out", where, *id,
                       *picture);
            continue;
        }
        std::string why;
        auto pixels = decode_picture(
            {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}, *picture, &why);
        if (!pixels) {
            log.errorf("{} (\"{}\"): the picture \"{}\" is no picture ({}); left out", where, *id,
                       *picture, why);
            continue;
        }
        out.push_back({*id, *k, *caption, *url, std::move(pixels)});
    }
    return out;
}

// ---------------------------------------------------------------- network

std::shared_ptr<HouseAdNetwork> HouseAdNetwork::install(Engine& engine,
                                                        std::vector<HouseCreative> creatives) {
    // The network must be owned by a shared_ptr before the SDKs are made, since they take weak
    // pointers to it. The poll callback holds a strong one, so the network lives at least as long
    // as that callback.
    auto net = std::make_shared<HouseAdNetwork>(engine, std::move(creatives));
    net->mediation_ = std::make_shared<HouseMediationSdk>(net);
    net->banner_ = std::make_shared<HouseBannerSdk>(net);
    install_ad_sdks(engine, net->mediation_, net->banner_, [net] { net->poll(); });
    return net;
}

HouseAdNetwork::HouseAdNetwork(Engine& engine, std::vector<HouseCreative> creatives)
    : engine_(engine), creatives_(std::move(creatives)), next_of_kind_(kKinds.size(), 0) {}

HouseAdNetwork::~HouseAdNetwork() = default;

// Values are clamped, so 1.7 becomes 1 and -0.2 becomes 0; NaN or infinity leaves the old rate in
// place.
void HouseAdNetwork::set_fill_rate(double rate) {
    fill_rate_ = std::isfinite(rate) ? std::clamp(rate, 0.0, 1.0) : fill_rate_;
}

// Negative or non-finite values are ignored. A change affects later requests only, as each request
// fixes its due time when it is made.
void HouseAdNetwork::set_latency(double seconds) {
    if (std::isfinite(seconds) && seconds >= 0) latency_ = seconds;
}

std::shared_ptr<MediationSdk> HouseAdNetwork::mediation() {
    return mediation_;
}
std::shared_ptr<BannerSdk> HouseAdNetwork::banner() {
    return banner_;
}

// A call is dropped when the network has gone before its turn, which is what lets present and
// end_showing capture a bare "this". It relies on weak_from_this, so a network not held by a
// shared_ptr would run none of its callbacks.
void HouseAdNetwork::post(std::function<void()> fn) {
    engine_.main_thread().post([self = weak_from_this(), fn = std::move(fn)] {
        if (self.lock()) fn();
    });
}

void HouseAdNetwork::request(HouseAdKind kind, std::function<void(const HouseCreative*)> answer) {
    // A request made at 10.0 with a latency of 0.5 is due at 10.5.
    requests_.push_back({engine_.unscaled_time() + latency_, kind, std::move(answer)});
}

// Rotates through the creatives of one kind in list order. With three of them, the counter values
// 0, 1, 2, 3 give the first, second, third and again the first. Null means the kind has none,
// which the asker sees as no fill whatever the rate.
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

bool HouseAdNetwork::fills() {
    // At the two ends the result is fixed and no random number is drawn, so the engine's random
    // sequence does not move.
    if (fill_rate_ >= 1.0) return true;
    if (fill_rate_ <= 0.0) return false;
    return engine_.random().value() < fill_rate_;
}

void HouseAdNetwork::poll() {
    if (paused_ || requests_.empty()) return;
    const double now = engine_.unscaled_time();
    // The small tolerance keeps a rounding error in the due time from putting an answer off to the
    // next poll.
    const auto is_due = [now](const Request& r) { return r.due <= now + 1e-9; };
    if (std::none_of(requests_.begin(), requests_.end(), is_due)) return;
    // Answered in the order asked; a request made by an answer waits for a later poll.
    std::vector<Request> due;
    // Requests not yet due keep their place. After the latency is lowered, a newer request can
    // come due first and be taken out past an older one.
    for (auto it = requests_.begin(); it != requests_.end();) {
        if (is_due(*it)) {
            due.push_back(std::move(*it));
            it = requests_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : due) {
        // The fill is decided now and not when the request was made, so a changed fill rate also
        // applies to requests still waiting. An unfilled request does not advance the rotation.
        const HouseCreative* c = fills() ? pick(r.kind) : nullptr;
        post([answer = std::move(r.answer), c] { answer(c); });
    }
}

bool HouseAdNetwork::present(HouseAdKind kind, const HouseCreative& creative,
                             FullScreenCallbacks callbacks) {
    // Refused before anything is built or stored, so the ad already on screen and its callbacks
    // are untouched.
    if (showing_) return false;
    GameObject& root = engine_.persistent_scene().create("HouseAd");
    root.add_component<Canvas>().sorting_order = kFullScreenAdCanvasOrder;
    root.add_component<Image>().color = {0, 0, 0, 1};  // covers the game

    auto weak = weak_from_this();
    GameObject& picture = root.add_child("Creative");
    auto& image = picture.add_component<Image>();
    image.sprite = sprite_of(creative);
    // The buttons hold the network weakly, since the scene object could outlive it.
    picture.add_component<Button>().add_listener([weak] {
        if (auto n = weak.lock()) n->click();
    });
    add_text(root, "Caption", creative.caption, 32);
    if (kind == HouseAdKind::RewardedVideo)
        add_text(root, "Reward", "Watch the video to its end to earn the reward", 24);
    GameObject& close_button = root.add_child("Close");
    // Closing by the button goes through close and so gives no reward, even for a rewarded video.
    close_button.add_component<Button>().add_listener([weak] {
        if (auto n = weak.lock()) n->close();
    });
    add_text(close_button, "Label", "Close", 24);

    showing_ = Showing{kind, &creative, std::move(callbacks), Ref<GameObject>(root)};
    // As on a phone, the ad's own screen sends the game to the background until it closes.
    post([this] { engine_.send_application_pause(true); });
    return true;
}

void HouseAdNetwork::end_showing() {
    if (!showing_) return;
    // The Ref gives null if the object has already been destroyed elsewhere; the callbacks and the
    // resume still go out.
    if (GameObject* root = showing_->root.get()) engine_.destroy(*root);
    // The callback is moved out first because the reset destroys it. The reset comes before the
    // queued calls, so a closed handler can present the next ad at once.
    auto closed = std::move(showing_->callbacks.closed);
    showing_.reset();
    if (closed) post(std::move(closed));
    // Queued after the closed callback and balancing the pause that present queued.
    post([this] { engine_.send_application_pause(false); });
}

bool HouseAdNetwork::close() {
    if (!showing_) return false;
    end_showing();
    return true;
}

// Stands for a rewarded video watched to its end. For other kinds it returns false and leaves the
// ad open, and for a video the reward is queued before the closed callback.
bool HouseAdNetwork::finish() {
    if (!showing_ || showing_->kind != HouseAdKind::RewardedVideo) return false;
    if (auto paid = std::move(showing_->callbacks.watched_to_end)) post(std::move(paid));
    end_showing();
    return true;
}

// A full-screen ad takes the click before a banner does. True means an ad was there to be clicked,
// even if its link is empty and nothing opened.
bool HouseAdNetwork::click() {
    if (showing_) {
        open_link(*showing_->creative);
        // The callback is copied out of showing_, not moved, so a second tap on the same ad is
        // reported as well.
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

void HouseAdNetwork::register_banner(std::weak_ptr<HouseBannerView> view) {
    // Views that are gone or destroyed are cleared out here, so the list does not grow with every
    // banner the game replaces.
    std::erase_if(banners_, [](const auto& w) {
        auto v = w.lock();
        return !v || v->destroyed();
    });
    banners_.push_back(std::move(view));
}

// One visible view is enough for Shown. Hidden means that at least one live view exists but none
// is visible, which includes a view still waiting for its first creative.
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
    // With several visible banners, the one registered first counts.
    for (auto& w : banners_)
        if (auto v = w.lock(); v && !v->destroyed() && v->visible()) return v->creative();
    return nullptr;
}

// ---------------------------------------------------------------- banner view

HouseBannerView::HouseBannerView(std::weak_ptr<HouseAdNetwork> network, std::string unit_id,
                                 AdSize size)
    : network_(std::move(network)),
      unit_id_(std::move(unit_id)),
      width_(size.width == AdSize::kFullWidth ? kReferenceScreenWidth : size.width),
      height_(size.orientation == AdOrientation::Landscape ? kAdaptiveLandscapeBannerHeight : 50) {}

HouseBannerView::~HouseBannerView() {
    // A view the game let go of without destroying it leaves the screen with it.
    if (!destroyed_) destroy();
}

void HouseBannerView::place_on_screen() {
    auto net = network_.lock();
    // The root_ check makes a second call do nothing, so a view gets one screen object.
    if (!net || root_) return;
    GameObject& root = net->engine().persistent_scene().create("HouseBanner");
    root.add_component<Canvas>().sorting_order = kBannerCanvasOrder;
    // The order of the children matters: refresh finds the picture as child 0 and the caption as
    // child 1.
    GameObject& picture = root.add_child("Creative");
    picture.add_component<Image>();
    picture.add_component<Button>().add_listener([self = weak_from_this()] {
        auto v = self.lock();
        auto n = v ? v->network_.lock() : nullptr;
        // visible() also requires a creative, so the dereference has one to work on. The tap opens
        // this view's own ad, not the first visible banner's.
        if (n && v->visible()) n->open_link(*v->creative());
    });
    add_text(root, "Caption", "", 20);
    root_ = Ref<GameObject>(root);
    // With no creative loaded yet, this makes the new object inactive, so no empty banner appears.
    refresh();
}

bool HouseBannerView::visible() const {
    return !destroyed_ && creative_ && wanted_visible_;
}

// Brings the screen object in line with the view's state; load, show and hide call it after each
// change. It does nothing when the view has no screen object.
void HouseBannerView::refresh() {
    GameObject* root = root_.get();
    if (!root) return;
    if (creative_) {
        if (auto* image = root->child(0).get_component<Image>())
            image->sprite = sprite_of(*creative_);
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
        net->post([self] {
            if (auto v = self.lock(); v && !v->destroyed_)
                v->report_failed({kInvalidRequest, "Invalid ad unit id"});
        });
        return;
    }
    // Only the newest load counts. If two loads take the numbers 1 and 2, the answer to the first
    // finds 2 in generation_ and is dropped without a loaded or failed report.
    const int generation = ++generation_;
    net->request(HouseAdKind::Banner, [self, generation](const HouseCreative* c) {
        auto v = self.lock();
        if (!v || v->destroyed_ || generation != v->generation_) return;
        // A failed reload leaves creative_ alone, so a banner already on screen keeps its old ad.
        if (!c) return v->report_failed(no_fill());
        v->creative_ = c;
        v->refresh();
        v->report_loaded();
    });
}

void HouseBannerView::show() {
    if (destroyed_) return;
    // The wish is remembered even before an ad has loaded; the refresh after the load then makes
    // the banner visible.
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
    // Destruction is final: load, show and hide return early from now on, and answers still on
    // their way are dropped.
    destroyed_ = true;
    auto net = network_.lock();
    if (GameObject* root = root_.get(); root && net) net->engine().destroy(*root);
}

}  // namespace rr::platform::ads
