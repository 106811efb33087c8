// The console in the terminal beside the window: its lines reach the host's console on
// the game thread, and Ctrl-C at its prompt behaves as on the console alone.

#include "app/host.hpp"
#include "app/interrupt.hpp"
#include "support/temp_dir.hpp"
#include "window/console_lines.hpp"

#include <gmock/gmock.h>

#include <ext/stdio_filebuf.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

TEST(WindowConsole, TwoCtrlCAtThePromptLeaveIt) {
    rr::testing::TempDir dir;
    rr::app::HostOptions options;
    options.data_dir = dir.path().string();
    options.quiet = true;
    options.window = true;
    options.terminal.input = options.terminal.output = true;
    options.ads = rr::app::AdNetworkChoice::None;
    std::ostringstream out, err;
    rr::app::Host host(options, rr::platform::BuildList().add("Empty", [](auto&) {}), out, err);
    ASSERT_TRUE(host.start());

    int terminal[2];
    ASSERT_EQ(::pipe(terminal), 0);
    __gnu_cxx::stdio_filebuf<char> typed(terminal[0], std::ios::in);
    std::istream in(&typed);
    rr::window::ConsoleLines lines(in);
    lines.open();
    // Held by the test too, so a key pressed before the console's own guard is up ends
    // nothing.
    rr::app::InterruptGuard guard;
    auto console = std::async(std::launch::async, [&] { return host.run_console(lines.stream()); });
    std::this_thread::sleep_for(300ms);
    std::raise(SIGINT);
    std::this_thread::sleep_for(300ms);
    std::raise(SIGINT);
    const bool left = console.wait_for(3s) == std::future_status::ready;
    if (!left) lines.close();  // ends the console, so the test can fail rather than hang
    console.get();
    EXPECT_TRUE(left) << "two Ctrl-C at the prompt did not leave the console";
    EXPECT_THAT(out.str(), HasSubstr("(Ctrl-C again to leave, or type quit)"));
    EXPECT_FALSE(lines.input_ended()) << "Ctrl-C ended the terminal's input";

    // The terminal still gives lines afterwards.
    lines.open();
    ASSERT_EQ(::write(terminal[1], "mark\n", 5), 5);
    EXPECT_EQ(lines.next_line(), std::optional<std::string>("mark"));
    // The reader lets go of the stream at the end of input, before the stream goes.
    ::close(terminal[1]);
    for (int i = 0; i < 300 && !lines.input_ended(); ++i) std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(lines.input_ended());
}

}  // namespace
