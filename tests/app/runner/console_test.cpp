// The console beyond the script language: Ctrl-C, `run FILE`, the seed, completion, and
// how its output is dressed on a terminal. (The terminal itself is driven through a
// pseudo-terminal by tests/e2e/console_terminal.py.)

#include "app/completion.hpp"
#include "app/interrupt.hpp"
#include "app/line_editor.hpp"
#include "engine/engine.hpp"
#include "services/device/web_requests.hpp"
#include "test_scenes.hpp"

#include <gmock/gmock.h>

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <future>
#include <thread>

namespace rr::app::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Lines and Ctrl-Cs as a player would give them.
class ScriptedReader : public LineReader {
  public:
    explicit ScriptedReader(std::deque<LineRead> reads) : reads_(std::move(reads)) {}
    LineRead read() override {
        // Once the reads are used up every further call reports the end, so a console that keeps
        // asking still stops.
        if (reads_.empty()) return {LineRead::Kind::End, {}};
        LineRead r = std::move(reads_.front());
        reads_.pop_front();
        return r;
    }
    // Tells how far the console got: what is left over was never asked for.
    std::size_t left() const { return reads_.size(); }

  private:
    std::deque<LineRead> reads_;
};

LineRead line(std::string text) {
    return {LineRead::Kind::Line, std::move(text)};
}
// The key as the prompt reports it. A Ctrl-C during a command has to be a real signal instead,
// which CtrlCAt raises.
const LineRead kCtrlC{LineRead::Kind::Interrupted, {}};

// Presses Ctrl-C (a real SIGINT) once the game has run `frames` frames.
class CtrlCAt : public platform::Component {
  public:
    std::uint64_t frames = 0;
    void update() override {
        // Equality makes the key fall once, so the frame must still lie ahead when it is set.
        // Raising runs the handler on this thread before update() goes on; without the console's
        // handler in place, SIGINT would by default end the process.
        if (engine().frame_count() == frames) std::raise(SIGINT);
    }
};

class Console : public HostTest {
  protected:
    // `frame` is a count since the engine began, not from now, so callers who want "soon" add to
    // the present frame count.
    void press_ctrl_c_at(std::uint64_t frame) {
        host().engine().active_scene()->create("Finger").add_component<CtrlCAt>().frames = frame;
    }
};

TEST_F(Console, CtrlCStopsTheRunningWaitAndTheGameGoesOn) {
    HostOptions options;
    options.fps = 1000;  // paced waits take real time: keep them short
    start(test_build_list(), options);
    press_ctrl_c_at(50);
    ScriptedReader reader({line("wait 30"), line("frames 3"), line("expect scene Menu")});
    EXPECT_EQ(host().run_console(reader), 0);
    // At 1000 frames a second, frame 50 comes about 0.05 seconds into the wait, hence a time that
    // begins with 0.0.
    EXPECT_THAT(out_.str(), HasSubstr("\ninterrupted after 0.0"));
    EXPECT_THAT(out_.str(), HasSubstr("\nok\n"));
    // The full wait would have taken 30000 frames. It stops at 50, and the next command adds its
    // 3.
    EXPECT_EQ(host().engine().frame_count(), 50u + 3u) << "the wait ran on, or frames did not";
}

TEST_F(Console, CtrlCStopsFramesAndWaitUntilToo) {
    for (const char* command : {"frames 100000", "wait-until active Nobody 60"}) {
        SCOPED_TRACE(command);
        HostOptions options;
        options.fps = 1000;
        start(test_build_list(), options);
        // The output of the command before also holds "interrupted after", so it must not be
        // carried over.
        out_.str("");
        press_ctrl_c_at(host().engine().frame_count() + 20);
        ScriptedReader reader({line(command)});
        host().run_console(reader);
        EXPECT_THAT(out_.str(), HasSubstr("interrupted after"));
        // The key falls 20 frames after the start, so a bound of 30 leaves only a few frames for
        // the command to notice it.
        EXPECT_LT(host().engine().frame_count(), 30u);
    }
}

TEST_F(Console, ASecondCtrlCAtThePromptLeaves) {
    struct Case {
        const char* what;
        std::deque<LineRead> reads;
        std::size_t left;  // reads not taken when the console left
    };
    HostOptions options;
    options.fps = 1000;
    // The rows are not const, because each one's reads are moved into the reader below.
    for (Case& c : std::vector<Case>{
             {"twice at the prompt", {kCtrlC, kCtrlC, line("set-pref A int 1")}, 1},
             {"a line between resets it", {kCtrlC, line("mark"), kCtrlC, line("mark")}, 0},
             {"after stopping a wait", {line("wait 30"), kCtrlC, line("set-pref A int 1")}, 1},
         }) {
        SCOPED_TRACE(c.what);
        start(test_build_list(), options);
        // This matters to the third row, where the key stops the wait. That counts as the first
        // press, so a single one at the prompt then leaves.
        press_ctrl_c_at(host().engine().frame_count() + 5);
        ScriptedReader reader(std::move(c.reads));
        EXPECT_EQ(host().run_console(reader), 0);
        EXPECT_EQ(reader.left(), c.left);
        // In the rows that leave early, the line not taken would have set A.
        EXPECT_FALSE(host().engine().prefs().has_key("A"));
    }
    EXPECT_THAT(out_.str(), HasSubstr("(Ctrl-C again to leave, or type quit)"));
}

TEST_F(Console, CtrlCIsTheConsolesOnlyWhileItRuns) {
    struct sigaction before {
    }, during{}, after{};
    // With a null second argument sigaction only reports the handler in force and changes nothing.
    sigaction(SIGINT, nullptr, &before);
    {
        // The inner scope ends the guard, which puts the old handler back before the last reading
        // is taken.
        InterruptGuard guard;
        sigaction(SIGINT, nullptr, &during);
    }
    sigaction(SIGINT, nullptr, &after);
    EXPECT_NE(during.sa_handler, before.sa_handler);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "Ctrl-C no longer ends a script run";
}

// The kernel hands a process's SIGINT to any thread that has it unblocked: the worker, a
// reader, curl's resolver. The key must still reach the prompt, and the other threads'
// reads must not fail.
TEST_F(Console, ACtrlCTakenByAnotherThreadStillReachesThePromptAndBreaksNoRead) {
    using namespace std::chrono_literals;
    // Needed for the whole test: without a handler the signals sent below would end the process.
    InterruptGuard guard;
    int terminal[2];
    ASSERT_EQ(::pipe(terminal), 0);
    // The FILE now owns the reading end and closes it with fclose, so only the writing end is
    // closed by hand.
    std::FILE* in = ::fdopen(terminal[0], "r");
    std::FILE* sink = std::tmpfile();
    {
        // Has a scope of its own so that the reader is gone before the files it uses are closed.
        EditLineReader reader(in, sink, sink, "> ", {}, nullptr);
        std::thread other([] {
            // Gives the prompt time to be blocked in its read. The thread then signals itself, so
            // the handler runs here and not on the prompt's thread.
            std::this_thread::sleep_for(100ms);
            pthread_kill(pthread_self(), SIGINT);
        });
        // A line typed later, so a prompt that never hears the key still returns.
        std::promise<void> returned;
        std::thread typist([fd = terminal[1], done = returned.get_future()] {
            if (done.wait_for(3s) == std::future_status::timeout)
                [[maybe_unused]] auto n = ::write(fd, "late\n", 5);
        });
        const auto began = std::chrono::steady_clock::now();
        const LineRead read = reader.read();
        const auto took = std::chrono::steady_clock::now() - began;
        // Frees the typist at once; otherwise the join below would last the full 3 seconds.
        returned.set_value();
        other.join();
        typist.join();
        EXPECT_EQ(read.kind, LineRead::Kind::Interrupted) << "the prompt read: " << read.text;
        // Lies between the key at 0.1 seconds and the late line at 3, so it tells which of the two
        // woke the prompt.
        EXPECT_LT(took, 2s);
        // The prompt must use up the key it reported, or the next command would find it still
        // pending.
        EXPECT_FALSE(interrupt_pending()) << "the prompt took the key";
    }
    std::fclose(in);
    std::fclose(sink);
    ::close(terminal[1]);

    // A read on another thread that the signal lands on goes on.
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ssize_t got = 0;
    int error = 0;
    std::thread reader([&] {
        char byte = 0;
        got = ::read(p[0], &byte, 1);
        // errno belongs to each thread, so it has to be copied before this one ends.
        error = errno;
    });
    std::this_thread::sleep_for(100ms);
    pthread_kill(reader.native_handle(), SIGINT);
    // Time for a read broken by the signal to return with an error before the byte is there. A
    // read that goes on waits for the byte and returns 1.
    std::this_thread::sleep_for(100ms);
    ASSERT_EQ(::write(p[1], "x", 1), 1);
    reader.join();
    EXPECT_EQ(got, 1) << "the read failed: " << std::strerror(error);
    // No prompt was there to take this second key, so it is still pending.
    EXPECT_TRUE(interrupt_pending());
    ::close(p[0]);
    ::close(p[1]);
}

// Live play on the console runs on the steady clock, where a frame never waits for the
// worker; a script runs in lock-step, where a frame waits for the work it started.
TEST_F(Console, LivePlayNeverWaitsForTheWorkerAndScriptsWaitInLockStep) {
    using namespace std::chrono_literals;
    start();
    std::filesystem::create_directories(dir_);
    const std::string answer = (dir_ / "answer.txt").string();
    std::ofstream(answer) << "hello";
    std::promise<void> release;
    auto released = release.get_future().share();
    // Shared, because the callback may still be running when this test has returned.
    auto held_for_good = std::make_shared<std::atomic<bool>>(false);
    platform::WebRequestOptions held;
    // Holds the answer back until the release, but for 2 seconds at most, so that a frame which
    // does wait cannot hang the test. A true flag means the release never came.
    held.process = [released, held_for_good](std::string&) {
        *held_for_good = released.wait_for(2s) == std::future_status::timeout;
    };
    auto live = platform::web_requests(host().engine()).get_text(answer, held);
    ScriptedReader reader({line("frames 3")});
    const auto began = std::chrono::steady_clock::now();
    host().run_console(reader);
    // A single frame waiting for the held answer would last the 2 seconds, well over this bound.
    EXPECT_LT(std::chrono::steady_clock::now() - began, 1s) << "a frame waited for the worker";
    EXPECT_FALSE(live->is_done());
    // Must come before the script: its lock-step frame would otherwise wait for this answer too.
    release.set_value();

    auto scripted = platform::web_requests(host().engine()).get_text(answer);
    EXPECT_EQ(play("frames 1"), 0);
    EXPECT_TRUE(live->succeeded());
    EXPECT_TRUE(scripted->succeeded()) << "a script's frame did not wait for its answer";
    EXPECT_FALSE(*held_for_good);
}

TEST_F(Console, RunPlaysAScriptFromThePromptAndPrintsTheSeed) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "good.play") << "set-pref Ran int 1\nload Level\n";
    // good.play has loaded Level by then, so the first line fails on the scene it left behind, and
    // After must stay unset because the script stops there.
    std::ofstream(dir_ / "bad.play") << "expect scene Menu\nset-pref After int 1\n";
    HostOptions options;
    options.seed = 1234;
    start(test_build_list(), options);
    std::istringstream in("run " + (dir_ / "good.play").string() + "\nrun " +
                          (dir_ / "bad.play").string() + "\nrun\nexpect pref Ran 1\n");
    // Leaving the console is a success, even though one script failed and one line was a usage
    // error.
    EXPECT_EQ(host().run_console(in), 0);
    const std::string out = out_.str();
    EXPECT_THAT(out, HasSubstr("random seed 1234 (replay this run with --seed 1234)\n"));
    EXPECT_THAT(out, HasSubstr("good.play: passed\n"));
    EXPECT_THAT(out, HasSubstr("bad.play: stopped (exit code 1)\n"));
    EXPECT_THAT(err_.str(), HasSubstr("bad.play:1: expect scene Menu\n"
                                      "  expect failed: found scene \"Level\""));
    // The bare run is refused and the very next line succeeds, so a mistake does not end the
    // console.
    EXPECT_THAT(out, HasSubstr("error: usage: run FILE\nok\n"));
    EXPECT_FALSE(host().engine().prefs().has_key("After"));
}

TEST(Completion, OffersTheWordsThatFitWhereTheCursorIs) {
    CompletionWords words;
    words.commands = {"axis", "expect", "load", "look", "map", "quit", "wait", "wait-until"};
    words.expect_kinds = {"active", "inactive", "scene", "text"};
    words.scenes = {"GamePlay", "Splash"};
    words.axes = {"Horizontal", "Look X", "Vertical"};
    words.objects = {"Cube1", "Cube2", "Score Label", "levels[0]", "pausePanal"};
    // Answers for two paths only. The second shows that a path is handed over with its quotes, so
    // that a slash inside a name cannot be taken for a step.
    words.children_of = [](std::string_view path) {
        if (path == "Canvas" || path == "Menu/\"A/B\"")
            return std::vector<std::string>{"Play", "Play Now", "Title"};
        return std::vector<std::string>{};
    };
    struct Case {
        const char* line;
        std::vector<std::string> want;
    };
    // Names with a space come back quoted, and the quotes count in the order: "Play Now" stands
    // before Play. A word begun with a quote leaves out Play, which would be written bare.
    for (const Case& c : std::vector<Case>{
             {"lo", {"load", "look"}},
             {"wait", {"wait", "wait-until"}},
             {"expect a", {"active"}},
             {"expect active Cu", {"Cube1", "Cube2"}},
             {"load G", {"GamePlay"}},
             {"axis L", {"\"Look X\""}},
             {"axis \"Lo", {"\"Look X\""}},
             {"wait-until in", {"inactive"}},
             {"tap Sc", {"\"Score Label\""}},  // begun bare, it comes with its quotes
             {"tap \"Sc", {"\"Score Label\""}},
             {"where lev", {"levels[0]"}},
             {"where \"Score Label\" x", {}},
             {"frobnicate", {}},
             {"tap Canvas/Pl", {"Canvas/\"Play Now\"", "Canvas/Play"}},
             {"tap Canvas/\"Pl", {"Canvas/\"Play Now\""}},
             {"tap Menu/\"A/B\"/T", {"Menu/\"A/B\"/Title"}},  // a quoted / is no step
             {"tap Nowhere/T", {}},
         }) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(complete(c.line, words).candidates, c.want);
    }
    // `word` is the piece being completed, here without the command before it.
    EXPECT_EQ(complete("tap pau", words).word, "pau");
    EXPECT_EQ(common_prefix({"Cube1", "Cube2", "Cubes"}), "Cube");
    EXPECT_EQ(common_prefix({}), "");
}

TEST(ConsoleOutput, TheLogIsDimmedAndErrorsRedOnlyOnATerminal) {
    struct Case {
        Palette palette;
        const char* log;
        const char* error;
    };
    // Escape codes appear only when both flags are true. With just the first, the log is marked by
    // "log: " instead, while the error stays as it is.
    for (const Case& c : std::vector<Case>{
             {{false, true}, "touch", "error: x"},
             {{true, true}, "\x1b[2mtouch\x1b[0m", "\x1b[31merror: x\x1b[0m"},
             {{true, false}, "log: touch", "error: x"},
         }) {
        EXPECT_EQ(c.palette.log("touch"), c.log);
        EXPECT_EQ(c.palette.error("error: x"), c.error);
    }
}

TEST_F(HostTest, OnATerminalTheEchoedLogIsToldApartFromTheConsole) {
    HostOptions options;
    options.data_dir = (dir_ / "data").string();
    options.terminal = {false, true, true, true};
    host_ = std::make_unique<Host>(options, test_build_list(), out_, err_);
    ASSERT_TRUE(host_->start());
    host_->engine().log().info("a game line");
    host_->engine().log().error("a broken one");
    EXPECT_THAT(out_.str(), HasSubstr("\x1b[2ma game line\x1b[0m\n"));
    EXPECT_THAT(err_.str(), HasSubstr("\x1b[31merror: a broken one\x1b[0m\n"));

    std::istringstream in("tap Nobody\n");
    // Drops the game line above. An error the game logs goes to the error stream, but the
    // console's own complaint about a command is written to the output.
    out_.str("");
    host_->run_console(in);
    EXPECT_THAT(out_.str(), HasSubstr("\x1b[31merror: no object named Nobody"));
}

TEST(StatusLine, IsRewrittenInPlaceAndGoneWhenCleared) {
    std::ostringstream out;
    StatusLine status(out);
    // The line starts out disabled, so neither show() nor clear() may write anything yet.
    status.show("hidden while disabled");
    status.clear();
    EXPECT_EQ(out.str(), "");
    status.enable(true);
    status.show("wait 30: 1.0 / 30.0 s");
    status.show("wait 30: 1.1 / 30.0 s");
    status.clear();
    status.clear();
    // Each show() returns to the start of the line and erases it before writing, with no line
    // break. The first clear() adds one more return and erase, and the second adds nothing because
    // the line is gone already.
    EXPECT_EQ(out.str(), "\r\x1b[Kwait 30: 1.0 / 30.0 s\r\x1b[Kwait 30: 1.1 / 30.0 s\r\x1b[K");
}

}  // namespace
}  // namespace rr::app::testing
