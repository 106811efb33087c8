/*
 * Works out where a run keeps its data and finds its content, and connects the cloud services to
 * the engine. The path helpers depend on their arguments and at most look at the file system,
 * while open_settings_store also creates the data folder. set_up_cloud_services reads the shipped
 * cloud settings first, builds the remote-config client and push messaging from them, and ties the
 * client's background writer to an engine poller.
 */
#include "app/environment.hpp"

#include "app/options.hpp"
#include "engine/engine.hpp"
#include "services/cloud/cloud_services.hpp"
#include "services/cloud/cloud_settings_file.hpp"
#include "services/cloud/remote_config_client.hpp"
#include "services/device/background_work.hpp"
#include "services/device/link_opener.hpp"
#include "services/device/sqlite_settings_backend.hpp"
#include "services/device/web_requests.hpp"

#include <fmt/format.h>
#include <sys/random.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>

namespace rr::app {

namespace fs = std::filesystem;

fs::path default_data_dir(const char* xdg_data_home, const char* home) {
    // A variable may be unset (null) or set but empty, so both are ruled out before a path is
    // built from it. A relative XDG_DATA_HOME is passed over: with "data" there and HOME=/home/u
    // the result is /home/u/.local/share/robot-rescue.
    if (xdg_data_home && *xdg_data_home && fs::path(xdg_data_home).is_absolute())
        return fs::path(xdg_data_home) / "robot-rescue";
    if (home && *home) return fs::path(home) / ".local" / "share" / "robot-rescue";
    return {};
}

fs::path default_data_dir() {
    return default_data_dir(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::unique_ptr<platform::SettingsStore> open_settings_store(const fs::path& data_dir,
                                                             platform::Log& log,
                                                             const platform::UtcClock& utc,
                                                             std::string& error) {
    std::error_code ec;
    fs::create_directories(data_dir, ec);
    // A folder that already exists is no error to create_directories. When ec is clear but the
    // path is not a folder, there is no system message to show, so the text is supplied here.
    if (ec || !fs::is_directory(data_dir)) {
        error = fmt::format("cannot use the data folder \"{}\": {}", data_dir.string(),
                            ec ? ec.message() : std::string("it is not a folder"));
        return nullptr;
    }
    return platform::open_settings_store(data_dir, log, utc);
}

std::unique_ptr<platform::LinkOpener> make_link_opener(bool open_links, platform::Log& log) {
    return std::make_unique<platform::DesktopLinkOpener>(log, open_links);
}

fs::path default_assets_dir(const fs::path& executable, const fs::path& build_tree_assets) {
    if (!executable.empty()) {
        fs::path installed = executable.parent_path().parent_path() / "share" / "robot-rescue";
        std::error_code ec;
        // With the error_code overload a failed lookup does not throw; it counts as not installed
        // and falls through to the build tree.
        if (fs::is_regular_file(build_settings_path(installed), ec)) return installed;
    }
    return build_tree_assets;
}

fs::path executable_path() {
    std::error_code ec;
    // Linux keeps this link to the running program's file. A failed read becomes an empty path,
    // which default_assets_dir takes as no installed copy to look for.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

TerminalInfo detect_terminal() {
    TerminalInfo t;
    t.input = ::isatty(STDIN_FILENO) == 1;
    t.output = ::isatty(STDOUT_FILENO) == 1;
    t.errors = ::isatty(STDERR_FILENO) == 1;
    const char* no_colour = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    // An empty NO_COLOR counts as unset, and a missing TERM leaves colours on. This is one answer
    // for all streams; Palette combines it with whether its own stream is a terminal.
    t.colour = !(no_colour && *no_colour) && !(term && std::strcmp(term, "dumb") == 0);
    return t;
}

fs::path build_settings_path(const fs::path& assets) {
    return assets / "build-settings.json";
}

fs::path cloud_settings_path(const fs::path& assets) {
    return assets / "cloud-settings.json";
}

std::string new_registration_token() {
    // Straight from the system's generator (the kernel's, or the browser's): OpenSSL's would first load its configuration
    // and providers, a millisecond or two of every start for 32 bytes.
    std::array<unsigned char, 32> bytes{};
    // For requests of up to 256 bytes getentropy fills the whole buffer or fails, so there is no
    // partial result to handle.
    if (::getentropy(bytes.data(), bytes.size()) != 0) {
        std::random_device rd;  // the token only names this run's device to the service
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    std::string token;
    // The leading zero matters: byte 10 becomes "0a", so 32 bytes give 64 digits whatever their
    // values.
    for (unsigned char b : bytes) token += fmt::format("{:02x}", b);
    return token;
}

namespace {

// A path given on the command line, made absolute so it does not depend on where the
// game later looks from; links stay as they are.
std::string document_link(const std::string& given) {
    // "://" anywhere in the text marks a link. Otherwise "conf/rc.json" given in /srv becomes
    // /srv/conf/rc.json, or stays as given if it cannot be made absolute.
    if (given.find("://") != std::string::npos) return given;
    std::error_code ec;
    fs::path absolute = fs::absolute(given, ec);
    return ec ? given : absolute.string();
}

}  // namespace

void set_up_cloud_services(platform::Engine& engine, const HostOptions& options,
                           const fs::path& data_dir) {
    platform::CloudSettings settings;
    // Without an assets folder the settings keep their defaults, and a document named in the
    // options is still used.
    if (!options.assets.empty())
        settings = platform::load_cloud_settings(cloud_settings_path(options.assets), engine.log());
    platform::RemoteConfigClient::Options client;
    client.document = options.remote_config.empty() ? settings.remote_config
                                                    : document_link(options.remote_config);
    client.cache_file = data_dir / "remote-config.json";
    // The activated values are written on a worker of their own. A script's frame waits for
    // the write it started, so the next run reads the same file on every run.
    auto writer = std::make_shared<platform::BackgroundWork>(engine);
    // This callback and the poller below each hold a share of the writer, which keeps it alive
    // after this function returns.
    client.background = [writer](std::function<void()> work, std::function<void()> done) {
        writer->run(std::move(work), std::move(done));
    };
    engine.add_poller([writer] { writer->settle(); });

    auto& cloud = platform::cloud_services(engine);
    // The client's options are moved away here, so they must be complete by now. The time is asked
    // of the engine at each call, so a UTC clock that is moved on or replaced later is followed;
    // the engine must outlive the callback.
    cloud.remote_config = std::make_unique<platform::RemoteConfigClient>(
        platform::web_requests(engine), [&engine] { return engine.utc().unix_seconds(); },
        engine.log(), std::move(client));
    cloud.push = std::make_unique<platform::PushMessaging>(settings.push_sender, &engine.log());
    cloud.dependencies->set_status(options.cloud_available
                                       ? platform::DependencyStatus::Available
                                       : platform::DependencyStatus::Unavailable);
    // This comes last because the push service must exist before it can be handed a token.
    cloud.push->receive_token(new_registration_token());
}

fs::path house_ads_path(const fs::path& assets) {
    return assets / "HouseAds";
}

std::string streaming_assets_path(const fs::path& assets) {
    std::error_code ec;
    fs::path base = fs::absolute(assets, ec);
    if (ec) base = assets;
    fs::path inner = base / "StreamingAssets";
    // A StreamingAssets that cannot be examined counts as missing, and the base folder is returned
    // instead.
    return fs::is_directory(inner, ec) ? inner.string() : base.string();
}

}  // namespace rr::app
