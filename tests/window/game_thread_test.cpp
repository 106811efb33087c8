// The game's thread beside the window's: closing the window stops the game at its next
// frame, whatever command runs, and the game thread is joined however the window's loop
// ends. No display is needed: the window's part is played by a function.

#include "app/host.hpp"
#include "engine/engine.hpp"
#include "app/line_editor.hpp"
#include "support/temp_dir.hpp"
#include "window/game_thread.hpp"

#include "engine/engine.hpp"

#include <gmock/gmock.h>

#include <chrono>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using ::testing::HasSubstr;

// Each test gets a started host with its own data directory and string streams in place of the
// terminal. Members are destroyed in reverse order, so the host goes before the streams it writes
// to and the directory it was given.
class GameThread : public ::testing::Test {
  protected:
    GameThread() {
        rr::app::HostOptions options;
        options.data_dir = dir_.path().string();
        options.quiet = true;
        options.window = true;
        options.ads = rr::app::AdNetworkChoice::None;
        host_ = std::make_unique<rr::app::Host>(
            options, rr::platform::BuildList().add("Empty", [](auto&) {}), out_, err_);
        // An ASSERT cannot be used in a constructor, so a failed start is only recorded here and
        // the test body still runs.
        EXPECT_TRUE(host_->start());
    }
    // The console's `wait 20`, which takes 20 s of real time unless it is stopped.
    int console_wait() {
        // The second line is a marker: the preference After exists only if the console read on
        // after the wait was cut short.
        std::istringstream typed("wait 20\nset-pref After int 1\n");
        rr::app::StreamLineReader reader(typed);
        return host_->run_console(reader);
    }

    rr::testing::TempDir dir_;
    std::ostringstream out_, err_;
    std::unique_ptr<rr::app::Host> host_;
    rr::window::WindowLink link_;
};

// The window's loop is a 200 ms sleep, and its return counts as the window closing. The 3 s limit
// lies well below the 20 s wait, so only an interrupted wait can meet it.
TEST_F(GameThread, ClosingTheWindowStopsTheRunningConsoleCommandAtOnce) {
    const auto began = Clock::now();
    const int code = rr::window::run_beside_window(
        *host_, link_, [] { std::this_thread::sleep_for(200ms); }, [&] { return console_wait(); });
    EXPECT_EQ(code, 0);
    EXPECT_LT(Clock::now() - began, 3s) << "the game ran on after the window closed";
    // The leading "0." accepts any time under one second, since the exact moment of the stop
    // varies from run to run.
    EXPECT_THAT(out_.str(), HasSubstr("interrupted after 0."));
    EXPECT_THAT(out_.str(), HasSubstr("the window was closed"));
    EXPECT_FALSE(host_->engine().prefs().has_key("After")) << "the console went on";
}

TEST_F(GameThread, AScriptStopsWithTheWindowToo) {
    // The script's result is also caught in a local variable. It stays at -1 if the game's
    // function never runs, which the check for 2 would catch.
    int code = -1;
    // This window loop returns at once, so the close may come before the script has reached its
    // first command. The wait of 3600 s must end in that case as well.
    rr::window::run_beside_window(
        *host_, link_, [] {},
        [&] { return code = host_->run_script("wait 3600\nset-pref After int 1\n", "s.play"); });
    EXPECT_EQ(code, 2);
    EXPECT_THAT(err_.str(), HasSubstr("s.play:1: wait 3600\n  interrupted after"));
    EXPECT_FALSE(host_->engine().prefs().has_key("After"));
}

// The exception must reach the caller, but only after the game thread has been stopped and joined.
// The plain bool relies on that join: it is written on the game thread and read here once the call
// has left.
TEST_F(GameThread, AnExceptionInTheWindowsLoopStillStopsAndJoinsTheGame) {
    bool game_ended = false;
    const auto began = Clock::now();
    EXPECT_THROW(rr::window::run_beside_window(
                     *host_, link_,
                     [] {
                         std::this_thread::sleep_for(100ms);
                         throw std::runtime_error("the display went away");
                     },
                     [&] {
                         const int code = console_wait();
                         game_ended = true;
                         return code;
                     }),
                 std::runtime_error);
    EXPECT_TRUE(game_ended);
    EXPECT_LT(Clock::now() - began, 3s);
}

TEST(WindowLink, TheWindowsInputIsDroppedWhenTheGameDoesNotTakeIt) {
    rr::window::WindowLink link;
    link.takes_input = false;  // a script plays alone
    // Posted while takes_input is false, these must be discarded and not queued for later. The
    // final size of 1 confirms it: only the PointerDown sent after the switch arrives.
    for (int i = 0; i < 1000; ++i) link.post({rr::window::InputEvent::Kind::PointerMove, {}, {}});
    EXPECT_TRUE(link.drain_input().empty());
    link.takes_input = true;
    link.post({rr::window::InputEvent::Kind::PointerDown, {}, {}});
    EXPECT_EQ(link.drain_input().size(), 1u);
}

}  // namespace
