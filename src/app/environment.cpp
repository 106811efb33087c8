#include "app/environment.hpp"

#include "app/options.hpp"

#include "platform/device/link_opener.hpp"
#include "platform/device/sqlite_settings_backend.hpp"

#include <fmt/format.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace rr::app {

namespace fs = std::filesystem;

fs::path default_data_dir(const char* xdg_data_home, const char* home) {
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
        if (fs::is_regular_file(build_settings_path(installed), ec)) return installed;
    }
    return build_tree_assets;
}

fs::path executable_path() {
    std::error_code ec;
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
    t.colour = !(no_colour && *no_colour) && !(term && std::strcmp(term, "dumb") == 0);
    return t;
}

fs::path build_settings_path(const fs::path& assets) {
    return assets / "build-settings.json";
}

fs::path house_ads_path(const fs::path& assets) {
    return assets / "HouseAds";
}

std::string streaming_assets_path(const fs::path& assets) {
    std::error_code ec;
    fs::path base = fs::absolute(assets, ec);
    if (ec) base = assets;
    fs::path inner = base / "StreamingAssets";
    return fs::is_directory(inner, ec) ? inner.string() : base.string();
}

}  // namespace rr::app
