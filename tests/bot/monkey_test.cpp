// The monkey on small screens of its own: what it counts as a failure, what it prints for
// a replay, and that a seed makes one run. ctest runs it through the game itself.

#include "bot/monkey.hpp"
#include "bot/action_log.hpp"
#include "bot/scratch_dir.hpp"
#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace rr::bot {
namespace {

using platform::GameObject;
using platform::Scene;

// Each call makes another canvas, so a test that wants several buttons on one screen keeps the
// reference.
GameObject& screen(Scene& s) {
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<platform::Canvas>();
    return canvas;
}

// A button at slot `k` of a row along the foot of the screen.
platform::Button& button(GameObject& canvas, std::string name, int k,
                         std::function<void()> on_click) {
    GameObject& o = canvas.add_child(std::move(name));
    // Slots are 160 apart and buttons 140 wide, which leaves a gap of 20, so a tap on one never
    // falls on its neighbour. Slot 7 is placed at x = 1220.
    platform::rect_transform(o).place(platform::anchor::bottom_left,
                                      {100.0f + 160.0f * static_cast<float>(k), 100.0f}, {140, 80});
    o.add_component<platform::Image>();
    auto& b = o.add_component<platform::Button>();
    b.add_listener(std::move(on_click));
    return b;
}

app::HostOptions host_in(const std::string& data_dir) {
    app::HostOptions o;
    o.data_dir = data_dir;
    o.fps = 10;
    o.ads = app::AdNetworkChoice::None;
    return o;
}

// The exit code of one run and the text it wrote to each stream.
struct MonkeyRun {
    int code;
    std::string out, err;
};

MonkeyRun monkey(platform::BuildList list, const std::string& data_dir, long taps,
                 std::uint64_t seed = 5, app::HostOptions host = {}) {
    // A host without a data directory is replaced as a whole, so a caller that passes its own
    // options must set `data_dir` too.
    if (host.data_dir.empty()) host = host_in(data_dir);
    std::ostringstream out, err;
    const int code = run_monkey(host, std::move(list), {seed, taps}, out, err);
    return {code, out.str(), err.str()};
}

// Each row builds the start screen, and the run must end with the given exit code and say the
// given text. Scene 1, "Empty", has no button and is there for the row that leads to a dead end.
TEST(Monkey, StopsAtTheFirstFailureWithTheSeedAndTheLastActions) {
    struct Case {
        const char* what;
        std::function<void(Scene&, const std::string& data_dir)> build;
        int code;
        const char* says;
        bool restarts = false;  // the game quit and was started again
    };
    const Case cases[] = {
        {"harmless buttons",
         [](Scene& s, const std::string&) {
             GameObject& c = screen(s);
             for (int k = 0; k < 3; ++k) button(c, "Safe" + std::to_string(k), k, [] {});
         },
         0, "200 taps, seed 5: no failure"},
        {"a button whose handler throws",
         [](Scene& s, const std::string&) {
             GameObject& c = screen(s);
             button(c, "Safe", 0, [] {});
             button(c, "Boom", 1, [] { throw std::runtime_error("boom"); });
         },
         1, "a runtime error line: "},
        {"a button that leads to a screen with nothing to tap",
         [](Scene& s, const std::string&) {
             // The handler keeps a pointer to the engine, not to the scene, because the load it
             // asks for replaces that scene.
             button(screen(s), "Go", 0, [e = &s.engine()] { e->load_scene("Empty"); });
         },
         1, "a dead end: nothing to tap and nothing changing for 6"},
        {"a game that quits and starts again",
         [](Scene& s, const std::string&) {
             GameObject& c = screen(s);
             button(c, "Count", 0, [] {
                 // Each tap changes a stored value, so the store has something to carry across the
                 // restarts.
                 platform::prefs().set_int("Taps", platform::prefs().get_int("Taps") + 1);
             });
             button(c, "Quit", 1, [e = &s.engine()] { e->app().quit(); });
         },
         0, "no failure; ", true},
        {"a store spoilt behind the game's back",
         [](Scene& s, const std::string& data_dir) {
             GameObject& c = screen(s);
             button(c, "Count", 0, [] { platform::prefs().set_int("Taps", 1); });
             // The path is copied into the handler, which runs long after `build` has returned.
             // The file is overwritten while the game runs and the quit follows at once, so the
             // damage is met when the store is opened again.
             button(c, "SpoilAndQuit", 1, [data_dir, e = &s.engine()] {
                 std::ofstream(data_dir + "/settings.db", std::ios::binary | std::ios::trunc)
                     << "not a database, not at all";
                 e->app().quit();
             });
         },
         1, "the store reopens with"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case keeps one row's stored values, or its spoilt store, away
        // from the next.
        ScratchDir dir("rr-monkey-test");
        platform::BuildList list;
        list.add(0, "Start", [&c, d = dir.path().string()](Scene& s) { c.build(s, d); });
        list.add(1, "Empty", [](Scene& s) { s.create("Nothing"); });
        const MonkeyRun run = monkey(std::move(list), dir.path().string(), 200);
        EXPECT_EQ(run.code, c.code) << run.out << run.err;
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
        if (c.code == 0) {
            // The leading space matters: " 10 restarts" does not contain " 0 restarts". The row
            // that quits must therefore report some other number, and the other passing row
            // exactly 0.
            EXPECT_EQ(run.out.find(" 0 restarts") == std::string::npos, c.restarts) << run.out;
        }
        if (c.code != 0) {
            // A failure must give all that is needed to repeat it: the seed, the numbered actions
            // that led there and the command line.
            EXPECT_NE(run.err.find(", seed 5: "), std::string::npos);
            EXPECT_NE(run.err.find("the last actions:\n  #"), std::string::npos);
            EXPECT_NE(run.err.find("replay: robot-rescue monkey --seed 5 --taps "),
                      std::string::npos);
        }
    }
}

TEST(Monkey, TheSameSeedIsTheSameRun) {
    auto run = [](std::uint64_t seed) {
        ScratchDir dir("rr-monkey-test");
        platform::BuildList list;
        list.add(0, "Start", [](Scene& s) {
            GameObject& c = screen(s);
            button(c, "Safe", 0, [] {});
            button(c, "Boom", 1, [] { throw std::runtime_error("boom"); });
            for (int k = 2; k < 8; ++k) button(c, "Safe" + std::to_string(k), k, [] {});
        });
        return monkey(std::move(list), dir.path().string(), 1000, seed).err;
    };
    // The error text holds the last actions, so equal text means the same taps up to the failure.
    // The second check also rules out that both texts are merely empty.
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST(MonkeyDeathTest, ACrashStillPrintsTheSeedAndTheLastActions) {
    // In this style the child process runs the test program afresh instead of going on from a
    // fork, which matters when the parent may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto crash_run = [] {
        ScratchDir dir("rr-monkey-test");
        platform::BuildList list;
        list.add(0, "Start", [](Scene& s) {
            GameObject& c = screen(s);
            button(c, "Safe", 0, [] {});
            button(c, "Abort", 1, [] { std::abort(); });
        });
        monkey(std::move(list), dir.path().string(), 200);
    };
    // The pattern allows any number of earlier actions, then wants the tap on "Abort". A tap must
    // therefore be logged before its handler runs, as nothing after `abort` could add it.
    EXPECT_DEATH(crash_run(),
                 "monkey: crashed, seed 5; the last actions:\n(  #.*\n)*  #[0-9]+ .* tap "
                 "Canvas/Abort\n");
}

TEST(ActionLog, KeepsTheLastTwentyOldestFirst) {
    ActionLog log;
    // With 25 actions added and room for 20, the first five are dropped and 6 to 25 remain.
    for (int i = 1; i <= 25; ++i) log.add("action " + std::to_string(i));
    EXPECT_EQ(log.size(), 20u);
    const std::string text = log.text();
    EXPECT_EQ(text.find("action 5\n"), std::string::npos);
    EXPECT_LT(text.find("  action 6\n"), text.find("  action 25\n"));
    // An action longer than a line must still leave `kLineLength - 1` of its characters, followed
    // by the line break.
    log.add(std::string(500, 'x'));
    EXPECT_NE(log.text().find(std::string(ActionLog::kLineLength - 1, 'x') + "\n"),
              std::string::npos);
}

}  // namespace
}  // namespace rr::bot
