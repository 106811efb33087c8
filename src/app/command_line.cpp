/*
 * Turns the arguments into the host's options and picks what to run. The constructor ties the
 * options to fields, parse() fills these and then converts the ones held as text, and run() takes
 * a chosen subcommand first, then the scripts, then the console. Subcommands must be added before
 * parse(), and run() is meant for a parse() that gave no exit code.
 */
#include "app/command_line.hpp"

#include "app/host.hpp"
#include "app/test_runner.hpp"
#include "scenes/reward_wheel_scene.hpp"

#include <CLI/CLI.hpp>

#include <random>
#include <sstream>
#include <tuple>

namespace rr::app {

namespace {

constexpr const char* kFooter =
    "Without --script, robot-rescue opens its console: type help at the prompt for the\n"
    "commands of the console and the script language.\n"
    "\n"
    "Exit codes:\n"
    "  0  the console was left, or every script ran and every expect held\n"
    "  1  an expect (or wait-until) of a script failed\n"
    "  2  a usage error, or a parse, unknown-object or other error in a script";

}  // namespace

std::optional<std::pair<int, int>> parse_size(const std::string& text) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    // "1280x720" reads as 1280, 'x', 720 and then the end of the text. The peek turns away
    // anything left over, as in "1280x720p". Extraction skips blanks, so "1280 x 720" passes too.
    if (!(in >> w >> x >> h) || x != 'x' || in.peek() != EOF) return std::nullopt;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return std::nullopt;
    return std::pair{w, h};
}

// The parser keeps references to the fields bound below and writes through them in parse(), so
// this object has to stay where it was built.
CommandLine::CommandLine(std::string default_assets, std::string version)
    : cli_(std::make_unique<CLI::App>("Robot Rescue: a mission game of a robot and its car.",
                                      "robot-rescue")) {
    options_.assets = std::move(default_assets);
    CLI::App& app = *cli_;
    app.footer(kFooter);
    if (!version.empty()) app.set_version_flag("--version", "robot-rescue " + version);
    app.add_option("--script", options_.scripts,
                   "run the scripts FILE..., each on a fresh data folder unless --data-dir is "
                   "given, and exit with the worst one's code")
        ->option_text("FILE...")
        ->check(CLI::ExistingFile);
    app.add_option("--junit", options_.junit, "with --script: write a JUnit report to FILE")
        ->option_text("FILE");
    app.add_option("--data-dir", options_.data_dir,
                   "where the settings store lives (default $XDG_DATA_HOME/robot-rescue, "
                   "else ~/.local/share/robot-rescue)")
        ->option_text("DIR");
    // The help text takes the default from options_.assets, since default_assets has been moved
    // from by now.
    app.add_option("--assets", options_.assets,
                   "the shipped content (default " + options_.assets + ")")
        ->option_text("DIR");
    app.add_option("--fps", options_.fps, "frames per second")
        ->option_text("N")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    // The option itself is kept because the value cannot tell "--seed 0" from no seed at all;
    // parse() asks it for its count.
    seed_option_ =
        app.add_option("--seed", seed_, "seed of the game's random numbers")->option_text("N");
    app.add_option("--platform", platform_name_, "the platform the game believes it runs on")
        ->option_text("android|desktop")
        ->check(CLI::IsMember({"android", "desktop"}))
        ->capture_default_str();
    app.add_option("--ads", ads_name_,
                   "the ad network: house (our own ads) or none (nothing ever fills)")
        ->option_text("house|none")
        ->check(CLI::IsMember({"house", "none"}))
        ->capture_default_str();
    app.add_option("--wheel-variant", options_.wheel_variant,
                   "the reward wheel's variant on every visit (default -1: a random one)")
        ->option_text("N")
        ->check(CLI::Range(-1, scenes::kWheelVariantCount - 1));
    app.add_flag("--quiet", options_.quiet, "do not echo the game's log");
    app.add_flag("--open-links", options_.open_links,
                 "open the links the game asks for on the desktop");
    app.add_option("--cloud", cloud_, "whether the cloud services can be used")
        ->option_text("available|unavailable")
        ->check(CLI::IsMember({"available", "unavailable"}))
        ->capture_default_str();
    app.add_option("--remote-config", options_.remote_config,
                   "fetch the remote values from this document (an http, https or file link, "
                   "or a path) instead of the build's")
        ->option_text("URL|PATH");
    app.add_option("--audio-out", options_.audio_out,
                   "record the game's sound, frame by frame, to FILE (48 kHz 16-bit stereo WAV)")
        ->option_text("FILE.wav");
    app.add_flag("--window", options_.window, "play in a window (mouse and keyboard)");
    // A validator accepts by returning an empty string; any other string is the error shown.
    // Checking here means that parse() later gets a size it can convert.
    app.add_option("--size", size_, "size of the window and of screenshots, in pixels")
        ->option_text("WxH")
        ->check(CLI::Validator(
            [](std::string& text) {
                return parse_size(text) ? std::string()
                                        : "the size must be WIDTHxHEIGHT, 1 to 8192 pixels "
                                          "each, as in 1280x720; got " +
                                              text;
            },
            "WxH"))
        ->capture_default_str();
    app.require_subcommand(0, 1);
}

// Defined here, where CLI::App is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
CommandLine::~CommandLine() = default;

CLI::App& CommandLine::add_subcommand(const std::string& name, const std::string& description,
                                      std::function<int()> run) {
    CLI::App* sub = cli_->add_subcommand(name, description);
    subcommands_.push_back({sub, std::move(run)});
    return *sub;
}

std::optional<int> CommandLine::parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
    try {
        cli_->parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The library reports --help and --version as exceptions too, with exit code 0. Its
        // various codes for real usage errors are all folded into 2.
        return cli_->exit(e, out, err) == 0 ? 0 : 2;
    }
    // The text options have passed their membership checks, so testing for one of the two words
    // settles the choice.
    options_.platform = platform_name_ == "android" ? platform::PlatformKind::Android
                                                    : platform::PlatformKind::Desktop;
    options_.ads = ads_name_ == "none" ? AdNetworkChoice::None : AdNetworkChoice::House;
    if (seed_option_->count() > 0) options_.seed = seed_;
    options_.cloud_available = cloud_ == "available";
    // Runs for the default "1280x720" as well, so width and height come from size_ whether or not
    // --size was given.
    if (auto size = parse_size(size_)) std::tie(options_.width, options_.height) = *size;
    return std::nullopt;
}

bool CommandLine::given(const std::string& option) const {
    // An option name the parser does not know gives a null pointer, and so reads as not given.
    const CLI::Option* o = cli_->get_option_no_throw(option);
    return o && o->count() > 0;
}

int CommandLine::run(platform::BuildList build_list, std::istream& in, std::ostream& out,
                     std::ostream& err, TerminalInfo terminal) {
    for (auto& sub : subcommands_)
        if (sub.parser->parsed()) return sub.run();
    HostOptions options = options_;
    // There is one recording file, and several scripts would each want it.
    if (options.scripts.size() > 1 && !options.audio_out.empty()) {
        err << "robot-rescue: --audio-out records one script, not " << options.scripts.size()
            << std::endl;
        return 2;
    }
    if (!options.scripts.empty()) {
        ScriptPlayer play;
        // Without a front end the player stays empty and run_scripts gets it that way. The
        // reference to `in` is used only while this call to run() lasts.
        if (front_end_) play = [this, &in](Host& host) { return front_end_(host, in); };
        return run_scripts(options, build_list, out, err, play);
    }
    if (!options.junit.empty()) {
        err << "robot-rescue: --junit needs --script" << std::endl;
        return 2;
    }
    // Set only on the console's path: the scripts returned above with the seed still unset, so
    // that their runs can be repeated.
    if (!options.seed) options.seed = std::random_device{}();
    options.terminal = terminal;
    Host host(std::move(options), std::move(build_list), out, err);
    if (!host.start()) return 2;
    return front_end_ ? front_end_(host, in) : host.run_console(in);
}

}  // namespace rr::app
