#pragma once
// `robot-rescue autoplay`: the bot plays the asked missions one after the other on one
// run of the game, and says per mission whether it won and how much of the time limit
// and of the wall clock it took.

#include "app/host.hpp"
#include "bot/error_watch.hpp"

#include <chrono>
#include <memory>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rr::bot {

struct Mission {
    int mode = 1;   // 1 rescue people, 2 race, 3 rescue animals
    int level = 0;  // 0 to 9
};

// The missions asked for: the given mode and level, or all of either; modes in order,
// levels in order within each.
std::vector<Mission> asked_missions(std::optional<int> mode, std::optional<int> level);

struct MissionResult {
    Mission mission;
    bool won = false;
    int used = 0;               // seconds of the countdown gone by the end
    int limit = 0;              // the level's time limit in seconds
    double game_seconds = 0.0;  // game time from the load to the end
    double wall_seconds = 0.0;
    std::vector<std::string> errors;  // runtime error lines of the game meanwhile
    std::string why;                  // for a loss: how it ended
};

// "mode 1 level 0: won, 61 s of 150 s, 0.031 s wall"
std::string describe(const MissionResult& r);

class MenuGuide;

// Plays missions on a started host, one after the other.
class Autoplay {
  public:
    explicit Autoplay(app::Host& host);
    ~Autoplay();
    // Prints the bot's plan and actions on `trace` when given.
    void set_trace(std::ostream* trace) { trace_ = trace; }
    // Straight into "GamePlay" with the mode and level stored, the way the level selection
    // leaves them.
    MissionResult play(Mission m);
    // Through the menus from wherever the game stands (the splash, the end of the last
    // mission) to the mission, as a player goes.
    MissionResult play_from_menu(Mission m);

  private:
    // What a mission's line counts from: the game time, the wall clock, the error lines.
    struct Run {
        explicit Run(platform::Engine& engine);
        MissionResult ends(Mission m, std::string why) const;
        platform::Engine& engine;
        ErrorWatch watch;
        std::chrono::steady_clock::time_point wall_start;
        double start;
    };
    MissionResult play_loaded(Mission m, Run& run);

    app::Host& host_;
    std::ostream* trace_ = nullptr;
    std::unique_ptr<MenuGuide> guide_;
};

struct AutoplayOptions {
    std::optional<int> mode, level;
    bool from_menu = false;
    bool trace = false;
};

// The whole command: one line per mission, then the summary. 0 when every mission asked
// for was won, 1 when one was not, 2 when the game could not start (or --from-menu finds no
// menus in the build list).
int run_autoplay(app::HostOptions host_options, platform::BuildList build_list,
                 const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace rr::bot
