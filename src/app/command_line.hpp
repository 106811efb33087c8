#pragma once
// The command line of robot-rescue: the host's options, and subcommands
// (`robot-rescue NAME ...`) that run instead of the game.

#include "app/options.hpp"
#include "engine/scene.hpp"

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace rr::app {

class Host;

// "WxH" with 1 to 8192 pixels a side, or nothing.
std::optional<std::pair<int, int>> parse_size(const std::string& text);

class CommandLine {
  public:
    // `default_assets`: the folder --assets names when it is not given; `version`, when
    // given, is what --version prints after the program's name.
    explicit CommandLine(std::string default_assets, std::string version = "");
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Declares a subcommand. Its own options go on the returned parser; when it is
    // chosen, `run` runs instead of the game and gives the exit code.
    CLI::App& add_subcommand(const std::string& name, const std::string& description,
                             std::function<int()> run);

    // Reads the arguments. An exit code when that ends the run: 0 after --help, 2 for a
    // usage error (both printed).
    std::optional<int> parse(int argc, const char* const* argv, std::ostream& out,
                             std::ostream& err);
    const HostOptions& options() const { return options_; }
    // What runs the started host instead of host.run(in): the window or the offscreen
    // pictures over it.
    using FrontEnd = std::function<int(Host&, std::istream&)>;
    void set_front_end(FrontEnd front_end) { front_end_ = std::move(front_end); }
    // Whether the option (such as "--fps") was on the command line, not left at its default.
    bool given(const std::string& option) const;

    // The chosen subcommand, else the game over `build_list`: the scripts, or the console
    // on `in` (`terminal` says which of the streams are a terminal). Without --seed the
    // console starts from a fresh seed; a script from the engine's fixed one.
    int run(platform::BuildList build_list, std::istream& in, std::ostream& out, std::ostream& err,
            TerminalInfo terminal = {});

  private:
    struct Subcommand {
        CLI::App* parser;
        std::function<int()> run;
    };
    HostOptions options_;
    std::string platform_name_ = "desktop";
    std::string cloud_ = "available";
    std::string ads_name_ = "house";
    std::uint64_t seed_ = 0;
    std::string size_ = "1280x720";
    FrontEnd front_end_;
    CLI::Option* seed_option_ = nullptr;
    std::unique_ptr<CLI::App> cli_;
    std::vector<Subcommand> subcommands_;
};

}  // namespace rr::app
