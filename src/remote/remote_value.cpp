/*
 * Brings the remote parameters in and builds the list of campaigns ready for display. After start
 * the steps run as a chain of callbacks: dependency check, settings, defaults, fetch and activate,
 * then reading the values and parsing the campaigns. The chain returns to the game thread between
 * steps, since the component's fields are used there. Each parsed campaign gets its own download
 * sequence and enters IconCPFinalData when that succeeds, so the list follows arrival order, not
 * the order of the text. DataReady lets the parsing happen once per component.
 */
#include "remote/remote_value.hpp"

#include "engine/engine.hpp"
#include "services/cloud/cloud_services.hpp"
#include "services/device/links.hpp"
#include "services/device/pictures.hpp"
#include "services/device/web_requests.hpp"
#include "remote/cross_promotion_data.hpp"
#include "remote/remote_parameters.hpp"

#include <utf8.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

namespace rr {

using platform::engine;
using platform::FetchFailureReason;
using platform::game_log;
using platform::LastFetchStatus;

namespace {

constexpr std::size_t kMinCampaignsText = 10;  // 16-bit text units
constexpr char kRefetch[] = "SplashScene: ";

// Length in 16-bit text units; text that is no UTF-8 counts a unit per byte.
std::size_t text_units(const std::string& s) {
    // Checked first because utf8::next throws on malformed input.
    if (!utf8::is_valid(s.begin(), s.end())) return s.size();
    std::size_t units = 0;
    // A code point above 0xFFFF takes a surrogate pair in UTF-16: the letter a followed by U+1F600
    // counts 1 + 2 = 3, though it is 5 bytes long.
    for (auto it = s.begin(); it != s.end();) units += utf8::next(it, s.end()) > 0xFFFF ? 2 : 1;
    return units;
}

std::string lower_scheme(const std::string& link) {
    auto sep = link.find("://");
    // The result is empty here and also when nothing stands before the "://", so picture_link has
    // to look for the separator itself to tell the two apart.
    if (sep == std::string::npos) return {};
    std::string scheme = link.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

// Whether `name`, a path relative to `folder`, names something inside it: no `..` part
// and no link on the way that leads out of it.
bool stays_inside(const std::filesystem::path& folder, const std::string& name) {
    for (std::size_t start = 0; start <= name.size();) {
        // The last part has no "/" after it, and min turns that npos into the end of the name.
        // Whole parts are compared, so "a/../b" is refused while "a..b/c" passes this loop.
        std::size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    std::error_code ec;
    const auto root = std::filesystem::weakly_canonical(folder, ec);
    // A path that cannot be resolved counts as outside.
    if (ec) return false;
    // What exists of the path with its links followed; the rest is taken as written.
    const auto real = std::filesystem::weakly_canonical(folder / name, ec);
    if (ec) return false;
    // Compared part by part and not as text, so with the folder /data/game a path under
    // /data/game2 does not match. The second condition refuses a name that resolves to the folder
    // itself.
    auto [root_end, real_at] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    return root_end == root.end() && real_at != real.end();
}

// The link a campaign picture is downloaded from. The campaigns come from afar, so they
// may name web pictures, or pictures shipped with the game by a name inside the
// streaming-assets folder (percent-encoded or not); nothing else on the device, and every
// other name is refused with the same line, whether or not something is there.
std::optional<std::string> picture_link(const std::string& link, std::string& why) {
    std::string scheme = lower_scheme(link);
    if (scheme == "http" || scheme == "https") return link;
    const platform::Application& app = platform::engine().app();
    // Decoded before the checks, so that "%2e%2e/x" is tested as "../x" and refused.
    const std::string name = platform::percent_decode(link);
    // The text tests come first, so stays_inside looks at the file system just for names that pass
    // them. The character list needs its explicit length of 3: a view made from the literal alone
    // would end at the NUL and leave it untested.
    const bool inside = scheme.empty() && link.find("://") == std::string::npos && !name.empty() &&
                        name.front() != '/' &&
                        name.find_first_of(std::string_view("\\:\0", 3)) == std::string::npos &&
                        stays_inside(app.streaming_assets_path(), name);
    if (!inside) {
        why = "the campaign picture \"" + platform::without_password(link) +
              "\" is refused: only http and https links and shipped pictures are loaded";
        return std::nullopt;
    }
    // Built from the decoded name, the same text the checks looked at.
    std::string path = app.streaming_assets_path() + "/" + name;
    if (app.is_android()) return path;
    // A file link is decoded once more when it is read: keep each % of the path a %.
    std::string file_link = "file://";
    // The link "icons/50%25.png" was decoded to "icons/50%.png" above and ends in
    // "icons/50%25.png" again here.
    for (char c : path) file_link += c == '%' ? std::string("%25") : std::string(1, c);
    return file_link;
}

// What the fetch information says, without a prefix; `problem` marks throttling and errors.
std::optional<std::string> fetch_state_line(const platform::FetchInfo& info, bool& problem) {
    problem = false;
    switch (info.last_fetch_status) {
        case LastFetchStatus::Pending:
            return "Latest Fetch call still pending.";
        case LastFetchStatus::Success:
            return "Remote data loaded and ready (last fetch time " +
                   platform::date_time_text(info.fetch_time_ms) + ").";
        case LastFetchStatus::Failure:
            break;
    }
    // Stays true when the reason is None or Other, although no line is returned then, so a caller
    // has to test the line before it acts on this flag.
    problem = true;
    switch (info.last_fetch_failure_reason) {
        case FetchFailureReason::Throttled:
            return "Fetch throttled until " + platform::date_time_text(info.throttled_end_time_ms);
        case FetchFailureReason::Error:
            return "Fetch failed for unknown reason";
        case FetchFailureReason::None:
        case FetchFailureReason::Other:
            break;
    }
    return std::nullopt;
}

}  // namespace

RemoteValue* RemoteValue::Instance() {
    // A miss is not recorded: until a client is found, each call searches the scenes again.
    if (RemoteValue* recorded = instance_.get()) return recorded;
    if (!platform::Engine::has_current()) return nullptr;
    platform::Engine& e = platform::engine();
    RemoteValue* found = e.find_object_of_type<RemoteValue>();
    if (found) {
        instance_ = platform::Ref<RemoteValue>(found);
        e.dont_destroy_on_load(found->game_object());
    }
    return found;
}

platform::RemoteConfig& RemoteValue::config() const {
    return *platform::cloud_services(engine()).remote_config;
}

void RemoteValue::awake() {
    // The first client to get here is recorded and kept across scene loads. A later one leaves the
    // record alone but still answers the two messages below.
    if (!instance_.get()) {
        instance_ = platform::Ref<RemoteValue>(this);
        engine().dont_destroy_on_load(game_object());
    }
    on_message("FetchDataAsync", [this] { FetchDataAsync(); });
    on_message("fetchCPData", [this] { fetchCPData(); });
}

void RemoteValue::start() {
    auto& cloud = platform::cloud_services(engine());
    platform::RemoteConfig* remote = cloud.remote_config.get();
    platform::MainThreadQueue& queue = engine().main_thread();
    // Wrapped here because the check's callback runs on another thread, where the component's
    // fields must not be touched; settings_applied then runs through the game thread's queue.
    auto applied = platform::on_game_thread(queue, platform::Ref<RemoteValue>(this),
                                            [](RemoteValue& c) { c.settings_applied(); });
    // The callback holds remote and queue without owning them, so both have to outlive the check.
    cloud.dependencies->check_async([remote, &queue, applied](platform::DependencyStatus status) {
        // On the check's own thread: look at the status and ask for the settings, no more.
        if (status != platform::DependencyStatus::Available) {
            queue.post([status] {
                game_log().infof(
                    "RemoteValue: could not resolve all cloud-services dependencies: {}",
                    platform::dependency_status_name(status));
            });
            // The chain ends here: this start registers no defaults, fetches nothing and reads no
            // parameter.
            return;
        }
        remote->apply_settings({0, 0}, applied);
    });
}

void RemoteValue::settings_applied() {
    game_log().infof("Setting set, MinimumFetchInternalInMilliseconds = {}",
                     config().settings().minimum_fetch_interval_ms);
    // The two campaign defaults are taken from the fields before read_parameters overwrites them,
    // so values set on the component beforehand become the registered ones. The 60.0 has to agree
    // with kDefaultCountdown in the countdown handler, which reports that number as the registered
    // one.
    defaults = {
        {remote_parameters::kPlayInterstitial, false},
        {remote_parameters::kInterstitialCountdown, 60.0},
        {remote_parameters::kXpromoCampaigns, SDK_CP_Data},
        {remote_parameters::kCurrentCampaign, SDK_CP_CurrentItem},
    };
    config().set_defaults(
        defaults, platform::on_game_thread(engine().main_thread(), platform::Ref<RemoteValue>(this),
                                           [](RemoteValue& c) { c.defaults_registered(); }));
}

void RemoteValue::defaults_registered() {
    config().fetch_and_activate(platform::on_game_thread(
        engine().main_thread(), platform::Ref<RemoteValue>(this),
        // Whether it worked or not, what is active is read next.
        [](RemoteValue& c, platform::TaskOutcome, bool) { c.fetched_and_activated(); }));
}

void RemoteValue::fetched_and_activated() {
    report_fetch_state(config().info());
    // Has to come before fetchCPData, which parses the SDK_CP_Data text stored here.
    read_parameters();
    fetchCPData();
}

void RemoteValue::report_fetch_state(const platform::FetchInfo& info) const {
    bool problem = false;
    auto line = fetch_state_line(info, problem);
    if (!line) return;
    if (problem)
        game_log().error(*line);
    else
        game_log().info(*line);
}

void RemoteValue::read_parameters() {
    // Reads by the names held in the component's fields, while settings_applied registers defaults
    // under the constants. The two agree as initialised; changing a field alone reads a parameter
    // that got no default here.
    SDK_CP_Data = config().value(xpromocampign_parametername).as_string();
    SDK_CP_CurrentItem = config().value(currentpromocampign_parametername).as_string();
    game_log().info("RemoteValuesgettingdata   :" + SDK_CP_Data);
    game_log().info("RemoteValuesgettingItem  :" + SDK_CP_CurrentItem);
}

void RemoteValue::FetchDataAsync() {
    game_log().info(std::string(kRefetch) + "Fetching data");
    config().fetch(std::chrono::hours(0),
                   platform::on_game_thread(
                       engine().main_thread(), platform::Ref<RemoteValue>(this),
                       [](RemoteValue& c, platform::TaskOutcome o) { c.FetchComplete(o); }));
}

void RemoteValue::FetchComplete(platform::TaskOutcome outcome) {
    const std::string prefix = kRefetch;
    switch (outcome) {
        case platform::TaskOutcome::Cancelled:
            game_log().info(prefix + "Fetch canceled.");
            break;
        case platform::TaskOutcome::Failed:
            game_log().info(prefix + "Fetch encountered an error.");
            break;
        case platform::TaskOutcome::Completed:
            game_log().info(prefix + "Fetch completed successfully!");
            // Reads what was active before this fetch, since activation is requested further down.
            // A cancelled or failed fetch leaves the fields as they were.
            read_parameters();
            fetchCPData();
            break;
    }
    // Taken, and turned into a line, before fetch_and_activate starts another fetch, so the line
    // describes the one that just ended. Unlike report_fetch_state, throttling and errors are
    // logged as plain information here.
    platform::FetchInfo info = config().info();
    bool problem = false;
    auto line = fetch_state_line(info, problem);
    if (info.last_fetch_status == LastFetchStatus::Success) config().fetch_and_activate({});
    if (line) game_log().info(prefix + *line);
}

std::shared_ptr<NCPDataList> RemoteValue::getIconCPData() const {
    std::size_t count = IconCPFinalData ? IconCPFinalData->size() : 0;
    game_log().info("COunt: " + std::to_string(count));
    // Hands out the shared list and not a copy, so a holder also sees campaigns whose pictures
    // arrive later.
    return count > 0 ? IconCPFinalData : nullptr;
}

void RemoteValue::fetchCPData() {
    // Tested before DataReady is set, so a short text such as "{}", 2 units, leaves a later call
    // free to parse a longer one.
    if (text_units(SDK_CP_Data) < kMinCampaignsText) {
        game_log().info("There is no CP Data to load. Check configurations.");
        return;
    }
    // Parsed once: a later call keeps the campaigns that arrived.
    if (DataReady) return;
    // Set before parsing, so a text that is long enough but malformed is not tried again either.
    DataReady = true;
    IconCPFinalData = std::make_shared<NCPDataList>();

    CampaignsParse parsed = parse_campaigns(SDK_CP_Data);
    if (!parsed.data) {
        game_log().errorf("RemoteValue: the campaigns text is {}; no campaign is loaded",
                          parsed.error);
        return;
    }
    game_log().info("RemoteValuesgettingdata   :NCrossPomotoinData");
    game_log().info("DATACP: " + SDK_CP_Data);
    // These do not stop the loading: the campaigns that were kept go on to their downloads.
    for (auto& problem : parsed.problems) game_log().error("RemoteValue: " + problem);
    const auto& campaigns = parsed.data->xpromo_campaigns;
    game_log().info("Promo Length: " + std::to_string(campaigns.size()));
    // One budget for the whole text, handed to each download: 64 << 20 is 67,108,864 bytes.
    campaign_pictures_ = std::make_shared<platform::PictureBudget>(kCampaignPicturesBytes);
    for (std::size_t i = 0; i < campaigns.size(); ++i) {
        const NCPData& campaign = campaigns[i];
        // The callback captures the campaign by value, because the parsed records are gone by the
        // time a download finishes.
        start_sequence("setCPTexture",
                       setCPTexture(campaign.promoImage_url,
                                    [this, campaign](std::shared_ptr<platform::Texture> picture) {
                                        // The campaign name becomes the ID, which IconAds compares
                                        // with SDK_CP_CurrentItem.
                                        NCPDataInfo info{std::move(picture), campaign.store_url,
                                                         campaign.campaign_name,
                                                         campaign.buttonText};
                                        // Copied before the next line moves info into the list and
                                        // leaves it without its picture.
                                        IconFinalData = info;
                                        IconCPFinalData->push_back(std::move(info));
                                    }));
        game_log().info("CountLoop" + std::to_string(i));
    }
}

platform::Sequence RemoteValue::setCPTexture(
    std::string link, std::function<void(std::shared_ptr<platform::Texture>)> done) {
    // The link and the callback are parameters by value, so the coroutine keeps its own copies
    // while it is suspended; references into the caller's records would dangle.
    std::string why;
    auto source = picture_link(link, why);
    if (!source) {
        // A refused link ends the sequence without calling done, so its campaign never enters the
        // list. The same holds for a failed download below.
        game_log().info(why);
        co_return;
    }
    platform::WebRequestOptions options;
    options.picture_budget = campaign_pictures_;
    auto request = platform::web_requests(engine()).get_texture(*source, options);
    auto arrived = platform::wait_for(request);
    co_await arrived;
    if (request->succeeded()) {
        done(request->texture());
        game_log().info("Web");
    } else {
        game_log().info(request->error());
    }
}

}  // namespace rr
