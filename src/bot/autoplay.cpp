/*
 * Plays a list of missions on one started host and reduces each to a MissionResult, which is
 * printed and added to the totals. A mission is reached either by storing its mode and level and
 * loading the scene, or by letting the menu guide tap its way there. Both ways end in play_loaded,
 * where a Player decides once before each frame until it is done or time is up. The Run is made
 * before the way to the mission begins, so times and error lines cover the loading or the menus
 * too.
 */
#include "bot/autoplay.hpp"

#include "bot/error_watch.hpp"
#include "bot/hands.hpp"
#include "bot/menu_guide.hpp"
#include "bot/player.hpp"
#include "bot/scratch_dir.hpp"
#include "engine/engine.hpp"
#include "mission/timer.hpp"
#include "state/progress_keys.hpp"

#include <fmt/format.h>

#include <chrono>
#include <ostream>

namespace rr::bot {

namespace {

constexpr int kModes[] = {1, 2, 3};
constexpr int kLevels = 10;
// Beyond the time limit: the cut-scene, the dialogue and the last hand-over.
constexpr double kSlackSeconds = 30.0;
// From one mission's end through the menus to the next: the ads, the cross-promotion, the
// eight seconds of loading.
constexpr double kMenuSeconds = 120.0;

}  // namespace

// With neither value given this yields 30 missions; with only mode 2 it yields 2/0 to 2/9. A value
// outside the ranges gives an empty list, for which run_autoplay returns 1.
std::vector<Mission> asked_missions(std::optional<int> mode, std::optional<int> level) {
    std::vector<Mission> out;
    for (int m : kModes)
        for (int l = 0; l < kLevels; ++l)
            if ((!mode || *mode == m) && (!level || *level == l)) out.push_back({m, l});
    return out;
}

std::string describe(const MissionResult& r) {
    std::string line = fmt::format("mode {} level {}: {}", r.mission.mode, r.mission.level,
                                   r.won ? "won" : "lost");
    // A mission that never began has no countdown to speak of.
    if (r.limit > 0) line += fmt::format(", {} s of {} s", r.used, r.limit);
    line += fmt::format(", {:.3f} s wall", r.wall_seconds);
    if (!r.won && !r.why.empty()) line += " (" + r.why + ")";
    if (!r.errors.empty()) line += fmt::format(", {} runtime error lines", r.errors.size());
    return line;
}

Autoplay::Autoplay(app::Host& host) : host_(host), guide_(std::make_unique<MenuGuide>()) {}
Autoplay::~Autoplay() = default;

// The unlocked level is only ever raised: for level 7 a stored 2 becomes 7, while a stored 9
// stays. One frame runs after the load before play_loaded looks for the robot and the countdown.
MissionResult Autoplay::play(Mission m) {
    platform::Engine& e = host_.engine();
    e.prefs().set_int(prefkeys::kMode, m.mode);
    e.prefs().set_int(prefkeys::kClevels, m.level);
    // The level selection offers only unlocked levels: this one is.
    if (const char* key = prefkeys::unlocked_levels_key(m.mode))
        if (e.prefs().get_int(key, 0) < m.level) e.prefs().set_int(key, m.level);
    Run run(e);
    if (!e.load_scene("GamePlay")) return run.ends(m, "no mission scene");
    host_.frame();
    return play_loaded(m, run);
}

// The guide is a member because it remembers the last scene it saw from one mission to the next;
// the hands belong to this call and lift their fingers on return. The menu limit is counted in
// game time, not wall time.
MissionResult Autoplay::play_from_menu(Mission m) {
    platform::Engine& e = host_.engine();
    Run run(e);
    Hands hands(e);
    if (trace_)
        hands.on_action = [this](const std::string& line) { *trace_ << "  " << line << '\n'; };
    while (true) {
        hands.begin_frame();
        const MenuGuide::Step step = guide_->step(e, hands, m, e.time());
        hands.end_frame();
        if (step == MenuGuide::Step::arrived) break;
        if (step == MenuGuide::Step::locked) return run.ends(m, "the level is locked");
        if (e.time() - run.start > kMenuSeconds) return run.ends(m, "the level was not reached");
        if (e.app().quit_requested()) return run.ends(m, "the game quit");
        host_.frame();
    }
    return play_loaded(m, run);
}

Autoplay::Run::Run(platform::Engine& engine)
    : engine(engine),
      watch(engine.log()),
      wall_start(std::chrono::steady_clock::now()),
      start(engine.time()) {}

// Measures both clocks against the start and copies the errors so far. won, used and limit keep
// their defaults, so a mission given up before play reads as lost, without a countdown.
MissionResult Autoplay::Run::ends(Mission m, std::string why) const {
    MissionResult r;
    r.mission = m;
    r.why = std::move(why);
    r.game_seconds = engine.time() - start;
    r.wall_seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    r.errors = watch.errors();
    return r;
}

MissionResult Autoplay::play_loaded(Mission m, Run& run) {
    platform::Engine& e = host_.engine();
    Player player(e);
    if (trace_) {
        *trace_ << fmt::format("mode {} level {}\n", m.mode, m.level);
        player.set_trace([this](const std::string& line) { *trace_ << "  " << line << '\n'; });
    }
    const TIMER* timer = e.find_object_of_type<TIMER>();
    if (!player.begin_mission() || !timer)
        return run.ends(m, "the mission scene has no robot or no countdown");
    const std::size_t level = static_cast<std::size_t>(m.level);
    // A level beyond the table gets limit 0, which leaves only the slack to bound the loop. With a
    // limit of 150 the loop gives up after more than 180 s.
    const int limit = level < timer->play_time.size() ? timer->play_time[level] : 0;
    const double played_from = e.time();
    std::string why;
    while (true) {
        const Decision d = player.play();
        if (d.kind == Decision::Kind::done) break;
        if (e.time() - played_from > limit + kSlackSeconds) {
            why = "no end after the time limit";
            break;
        }
        host_.frame();
    }
    player.let_go();
    // A loss the player reports replaces the time-limit reason set in the loop.
    if (player.ending() == Ending::lost) why = timer->PT <= 0 ? "out of time" : "beaten";
    MissionResult r = run.ends(m, why);
    r.won = player.ending() == Ending::won;
    r.limit = limit;
    // PT is what the countdown has left: a limit of 150 with 89 left gives 61 used.
    r.used = limit - timer->PT;
    return r;
}

int run_autoplay(app::HostOptions host_options, platform::BuildList build_list,
                 const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    if (options.from_menu) {
        for (const char* menu : {"MainMenu", "GunSelection", "LEVEL"})
            if (!build_list.by_name(menu)) {
                err << "robot-rescue autoplay: --from-menu needs the menus, and this build has "
                       "no scene \""
                    << menu << "\"\n";
                return 2;
            }
    }
    // A store of its own unless told where: the bot's wins are not the player's.
    ScratchDir scratch("robot-rescue-autoplay");
    if (!prepare_unattended_run(host_options, scratch, "autoplay", err)) return 2;
    // Declared after scratch and before bot, so that on return the bot goes first, then the host,
    // and the scratch directory last.
    app::Host host(host_options, std::move(build_list), out, err);
    if (!host.start()) return 2;

    Autoplay bot(host);
    if (options.trace) bot.set_trace(&out);
    int won = 0, asked = 0;
    double game = 0.0, wall = 0.0;
    for (const Mission& m : asked_missions(options.mode, options.level)) {
        const MissionResult r = options.from_menu ? bot.play_from_menu(m) : bot.play(m);
        ++asked;
        won += r.won ? 1 : 0;
        game += r.game_seconds;
        wall += r.wall_seconds;
        out << describe(r) << std::endl;
        // Error lines are printed, but they neither turn a won mission into a loss nor change the
        // exit code.
        for (const std::string& e : r.errors) err << "  error: " << e << '\n';
    }
    out << fmt::format(
        "{} of {} missions won; {:.0f} s of game time in {:.3f} s wall ({:.0f}x "
        "real time)\n",
        won, asked, game, wall, wall > 0 ? game / wall : 0.0);
    return won == asked && asked > 0 ? 0 : 1;
}

}  // namespace rr::bot
