// The script runner through the host library: exit codes and messages, paths, timing,
// and each command against the test scenes.

#include "test_scenes.hpp"

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"

#include <gmock/gmock.h>

namespace rr::app::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Shared by three suites. A code of 0 is a clean run, 1 a failed expect and 2 an error, whether
// the line would not parse or could not be carried out.
struct ScriptCase {
    const char* script;
    int code;
    const char* says;  // in the error output ("" for a clean run)
};

// The framework builds a new fixture object for each case, so a case does not see the members
// another case changed.
class ExitCodes : public HostTest, public ::testing::WithParamInterface<ScriptCase> {};

// The script is played once, then its exit code and error output are compared with the case. The
// message is matched as a substring, so a case need quote just the part that matters to it.
TEST_P(ExitCodes, EachOutcomeHasItsCodeAndMessage) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(play(c.script), c.code) << err_.str();
    EXPECT_THAT(err_.str(), HasSubstr(c.says));
    // An empty text is a substring of any output, so the check above cannot fail for a clean run.
    // The exact comparison is what shows that nothing was reported.
    if (c.code == 0) {
        EXPECT_EQ(err_.str(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Runner, ExitCodes,
    ::testing::Values(
        ScriptCase{"# boots at index 0\nexpect scene Menu  # trailing comment\n\n", 0, ""},
        // A byte-order mark (as some editors save) is skipped at the start, and only there.
        ScriptCase{"\xEF\xBB\xBF"
                   "expect scene Menu\n",
                   0, ""},
        ScriptCase{"expect scene Menu\n\xEF\xBB\xBF"
                   "expect scene Menu\n",
                   2,
                   "t.play:2: \xEF\xBB\xBF"
                   "expect scene Menu\n  error: unknown command"},
        ScriptCase{"expect scene Level", 1,
                   "t.play:1: expect scene Level\n  expect failed: found scene \"Menu\""},
        ScriptCase{"frobnicate 3", 2,
                   "t.play:1: frobnicate 3\n  error: unknown command \"frobnicate\""},
        ScriptCase{"expect", 2, "error: expect what?"},
        ScriptCase{"tap", 2, "error: usage: tap OBJ"},
        ScriptCase{"frames 1 2", 2, "usage: frames N"},
        ScriptCase{"frames -1", 2, "N must be a whole number"},
        ScriptCase{"wait soon", 2, "S must be a number"},
        ScriptCase{"wait-until visible Banner", 2, "needs active or inactive"},
        ScriptCase{"expect text Canvas/Title Robot", 2, "TEXT must be in double quotes"},
        ScriptCase{"expect text Canvas/Title \"Robot", 2, "not closed"},
        ScriptCase{"expect log \"a\\tb\"", 2, "unknown escape \\t"},
        ScriptCase{"set-pref Coins integer 5", 2, "the kind must be int, float or string"},
        ScriptCase{"set-pref Coins int 3000000000", 2, "32-bit whole number"},
        ScriptCase{"set-pref Name string Bob", 2, "VALUE must be in double quotes"},
        ScriptCase{"expect pref Coins lots", 2,
                   "VALUE must be a number or a text in double quotes"},
        ScriptCase{"timescale -1", 2, "X must be 0 or more"},
        ScriptCase{"timescale 100.5", 2, "X must be at most 100; got 100.5"},
        ScriptCase{"timescale 1e308", 2, "X must be at most 100"},
        ScriptCase{"wait 1e300", 2, "S must be at most 3600 seconds; got 1e300"},
        ScriptCase{"wait 3600.5", 2, "S must be at most 3600 seconds"},
        ScriptCase{"wait-until active Banner 3601", 2, "S must be at most 3600 seconds"},
        ScriptCase{"frames 1000001", 2, "N must be at most 1000000; got 1000001"},
        ScriptCase{"frames 99999999999999999999", 2, "N must be a whole number"},
        ScriptCase{"axis Horizontal 1e300", 2, "out of the range of a float"},
        ScriptCase{"load Nowhere", 2, "no scene named \"Nowhere\" in the build list"},
        ScriptCase{"load 7", 2, "no scene with build index 7"},
        ScriptCase{"expect active Nobody", 2, "no object named Nobody in the loaded scenes"},
        ScriptCase{"expect text Canvas/Play \"x\"", 2, "Canvas/Play has no text"},
        ScriptCase{"expect interactable Canvas/Title", 2, "Canvas/Title has no button"}));

// The third line differs from the second by one letter, so the second passes and the third stops
// the script with code 1. Its two leading and two trailing spaces are missing from the quoted
// line, which shows that the message gives the trimmed text while the line number still counts
// from the top of the script.
TEST_F(HostTest, FailingExpectStopsTheScriptWithItsLineAndWhatWasFound) {
    EXPECT_EQ(play("set-pref A int 1\n"
                   "expect text Canvas/Title \"Robot Rescue\"\n"
                   "  expect text Canvas/Title \"Robot Rescued\"  \n"
                   "set-pref B int 1\n"),
              1);
    // The match is anchored at the start, so nothing may be printed before the failing line. The
    // rest of the screen listing is left open, as it depends on the scene.
    EXPECT_THAT(err_.str(), ::testing::StartsWith("t.play:3: expect text Canvas/Title \"Robot "
                                                  "Rescued\"\n"
                                                  "  expect failed: found \"Robot Rescue\"\n"
                                                  "  the screen when it stopped:\n"
                                                  "    scene \"Menu\" (build index 0)\n"));
    // What ran before the failure is kept: A stays stored, and B, set on the line after it, must
    // not exist.
    EXPECT_EQ(host().engine().prefs().get_int("A"), 1);
    EXPECT_FALSE(host().engine().prefs().has_key("B")) << "a command after the failure ran";
}

// The script is parsed as a whole before its first command runs. The bad third line therefore has
// to prevent the first two, which are valid: no key A is stored and the ten frames are not played.
TEST_F(HostTest, AParseErrorAnywhereRunsNothing) {
    EXPECT_EQ(play("set-pref A int 1\nframes 10\nframes ten\n"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("t.play:3: frames ten"));
    EXPECT_FALSE(host().engine().prefs().has_key("A"));
    EXPECT_EQ(host().engine().frame_count(), 1u);  // only the boot frame
}

// Which object a path names, told by the text on it.
struct PathCase {
    // Spelled as in a script, because it is pasted into the command unchanged. Quotes inside it
    // belong to the script's own syntax.
    const char* path;
    const char* text;  // nullptr: the path names nothing (exit code 2)
    const char* says;
};

// Several objects in the test scene share a name or are hidden, and their texts differ, so the
// text found tells which object was chosen.
class Paths : public HostTest, public ::testing::WithParamInterface<PathCase> {};

// Each path goes into an expect text command. Code 0 means that the path led to the object with
// the given text. A path that led to another object would give 1, a failed expect, so it is not
// confused with a path that names nothing, which gives 2.
TEST_P(Paths, ResolveByTheActiveFirstRule) {
    const PathCase& c = GetParam();
    // A null text becomes an empty quoted one. The command stays well formed, so the error comes
    // from the path, and no null pointer reaches the formatter.
    std::string script = fmt::format("expect text {} \"{}\"", c.path, c.text ? c.text : "");
    EXPECT_EQ(play(script), c.text ? 0 : 2) << err_.str();
    EXPECT_THAT(err_.str(), HasSubstr(c.says));
}

// Quotes turn off the special meaning of characters. A quoted Canvas/Score Label is one name with
// a slash in it, not a parent and a child, and a quoted #1 is a name, not an index. Child indexes
// start at 0, so with 3 children #2 is the last and #3 is refused. The bare #1 starts a comment,
// which leaves the command without its arguments and gives the usage message.
INSTANTIATE_TEST_SUITE_P(
    Runner, Paths,
    ::testing::Values(
        PathCase{"Dup/Tag", "second", ""},  // the active one, though later
        PathCase{"Tag", "second", ""},      // the hidden Dup's Tag is inactive
        PathCase{"Ghost", "ghost", ""},     // only an inactive one: that one
        PathCase{"Deep", "nested", ""},     // depth-first before a later root
        PathCase{"levels[0]/#1", "a", ""},  // child by index
        PathCase{"levels[0]/#0", "start", ""},
        PathCase{"\"Score Label\"", "0", ""},  // a quoted name with a space
        PathCase{"Canvas/\"Score Label\"", "0", ""},
        PathCase{"\"Canvas/Score Label\"", nullptr, "no object named \"Canvas/Score Label\""},
        PathCase{"levels[0]/#3", nullptr, "levels[0] has no child #3 (it has 3 children)"},
        PathCase{"levels[0]/\"#1\"", nullptr, "levels[0] has no child named \"#1\""},
        PathCase{"levels[0]/#x", nullptr, "#x is not a child index"},
        PathCase{"#1", nullptr, "usage: expect text"},  // a # that begins a word is a comment
        PathCase{"Canvas//Title", nullptr, "empty part"},
        PathCase{"Canvas/Nope", nullptr, "Canvas has no child named Nope"}));

// One script at one frame rate. The boot frame has already run when the script starts, so the
// expected values leave it out.
struct TimingCase {
    int fps;
    const char* script;
    std::uint64_t frames;  // after the boot frame
    double game_time;      // after the boot frame
};

class Timing : public HostTest, public ::testing::WithParamInterface<TimingCase> {};

// Waits are counted in whole frames of unscaled time. At 50 frames a second a frame is 0.02 s, so
// waiting 0.5 s takes 25 frames and waiting 0.01 s is rounded up to one. With a timescale of 0,
// waiting 1 s at 60 frames a second still ends after 60 frames although game time stands still.
TEST_P(Timing, FramesAndWaitsAdvanceOneFrameTimeEach) {
    const TimingCase& c = GetParam();
    HostOptions options;
    options.fps = c.fps;
    // The host is started here with the frame rate of the case, and the counts below are read from
    // it after the script has played.
    Host& h = start(test_build_list(), options);
    // Taken before the script, so that the time of the boot frame can be subtracted later.
    const double boot_time = h.engine().time();
    ASSERT_EQ(play(c.script), 0) << err_.str();
    // The engine counts the boot frame as frame 1, hence the subtraction.
    EXPECT_EQ(h.engine().frame_count() - 1, c.frames);
    // Game time is a floating-point value, so it is compared with a small tolerance.
    EXPECT_NEAR(h.engine().time() - boot_time, c.game_time, 1e-9);
    // Unscaled time ignores the timescale and includes the boot frame. For 60 frames at 60 a
    // second it is 61/60 s, whatever the script did to game time.
    EXPECT_NEAR(h.engine().unscaled_time(), (c.frames + 1) / double(c.fps), 1e-9);
}

// The combined case adds up as 30 frames for the second waited plus 3 more: 33 frames at 30 a
// second are 1.1 s. With a timescale of 100 at one frame a second, 2 frames are 200 s of game
// time.
INSTANTIATE_TEST_SUITE_P(
    Runner, Timing,
    ::testing::Values(TimingCase{60, "frames 10", 10, 10 / 60.0},
                      TimingCase{50, "wait 0.5", 25, 0.5},
                      TimingCase{50, "wait 0.01", 1, 0.02},  // a part frame is a frame
                      TimingCase{60, "wait 0", 0, 0.0}, TimingCase{30, "wait 1\nframes 3", 33, 1.1},
                      TimingCase{60, "timescale 0\nwait 1\nexpect timescale 0", 60, 0.0},
                      TimingCase{60, "timescale 0.5\nframes 60", 60, 0.5},
                      // Every frame is 1/fps of game time, also at the slowest rates.
                      TimingCase{1, "frames 3", 3, 3.0}, TimingCase{2, "wait 1.5", 3, 1.5},
                      TimingCase{1, "timescale 100\nframes 2", 2, 200.0}));

TEST_F(HostTest, WaitUntilRunsFramesUntilTheObjectTurns) {
    // The banner shows 0.5 s of game time after the first frame.
    EXPECT_EQ(play("expect inactive Banner\nwait-until active Banner 1\nexpect active Banner"), 0)
        << err_.str();
    // One boot frame and 30 frames of 1/60 s, which make the 0.5 s. The wait must stop there and
    // not use up its full second.
    EXPECT_EQ(host().engine().frame_count(), 31u);
    // The condition is looked at before a frame is run, so a limit of 0 seconds is enough when it
    // already holds.
    EXPECT_EQ(play("wait-until active Banner 0"), 0) << "a condition that holds runs no frame";
    EXPECT_EQ(host().engine().frame_count(), 31u);
}

// The object exists but stays inactive, so running out of time counts as a failed expect with code
// 1. The limit is shorter than the 0.5 s the banner needs.
TEST_F(HostTest, WaitUntilThatNeverHappensFailsLikeAnExpect) {
    EXPECT_EQ(play("wait-until active Banner 0.4"), 1);
    EXPECT_THAT(err_.str(), HasSubstr("expect failed: still inactive after 0.4 s"));
    // The boot frame plus 0.4 s at 60 frames a second, which is 24 frames.
    EXPECT_EQ(host().engine().frame_count(), 1u + 24u);
}

// A missing object is not refused at once, because it could still appear while the wait runs. When
// the time is up and there is still none, the outcome is an error with code 2, unlike the code 1
// for an object in the wrong state.
TEST_F(HostTest, WaitUntilAnObjectThatNeverExistsIsAnError) {
    EXPECT_EQ(play("wait-until active Nobody 0.1"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("no object named Nobody in the loaded scenes after 0.1 s"));
}

class Taps : public HostTest, public ::testing::WithParamInterface<ScriptCase> {};

// A refused tap is an error with code 2. Asking about the same state with expect interactable
// gives 1, as the question itself was valid.
TEST_P(Taps, OnlyAnActiveInteractableButtonTakesATap) {
    const ScriptCase& c = GetParam();
    EXPECT_EQ(play(c.script), c.code) << err_.str();
    EXPECT_THAT(err_.str(), HasSubstr(c.says));
}

// The first case fixes the timing of a scene change: right after the tap the scene is still Menu,
// and Level is there one frame later.
INSTANTIATE_TEST_SUITE_P(
    Runner, Taps,
    ::testing::Values(ScriptCase{"tap Canvas/Play\nexpect scene Menu\nframes 1\nexpect scene Level",
                                 0, ""},
                      ScriptCase{"tap Locked", 2, "the button on Locked is not interactable"},
                      ScriptCase{"tap Hidden", 2, "Hidden is not active in the hierarchy"},
                      ScriptCase{"tap Canvas/Title", 2, "Canvas/Title has no button"},
                      ScriptCase{"expect interactable Play\nexpect not-interactable Locked", 0, ""},
                      ScriptCase{"expect interactable Locked", 1, "found not interactable"}));

// The curtain starts inactive and is switched on here. The point in the message is the middle of
// the button: its rect is 100,100 with size 100x80, so the middle is 100+50, 100+40, which is
// 150,140.
TEST_F(HostTest, ACoveredButtonCannotBeTappedAndTheErrorNamesTheCover) {
    host().engine().find("Canvas")->find_child("Curtain")->set_active(true);
    EXPECT_EQ(play("tap Play"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("t.play:1: tap Play\n"
                                      "  error: Play is covered by Canvas/Curtain (at 150,140)"));
    EXPECT_EQ(host().engine().active_scene()->name(), "Menu");
}

// Unlike tap, tap-at succeeds whatever it meets and prints where the tap went. The points follow
// from the rects of the widgets: 120,110 lies in Play (100 to 200 by 100 to 180) and 640,660 in
// Title (340 to 940 by 630 to 710).
TEST_F(HostTest, TapAtTapsWhateverIsThere) {
    struct Case {
        const char* script;
        const char* prints;
    };
    // The cases share one host and their order matters. The first tap presses Play, but no frame
    // runs inside the loop, so the menu is still there for the other three taps.
    for (const Case& c : {
             Case{"tap-at 120 110", "the tap at 120,110 went to the button Canvas/Play\n"},
             Case{"tap-at 350 140",
                  "the tap at 350,140 went to the button Canvas/Locked, which is not "
                  "interactable\n"},
             Case{"tap-at 640 660", "the tap at 640,660 was taken by Canvas/Title\n"},
             Case{"tap-at 550 140", "the tap at 550,140 met nothing\n"},  // Hidden's place
         }) {
        SCOPED_TRACE(c.script);
        // Emptied for each case, because the output is compared as a whole.
        out_.str("");
        ASSERT_EQ(play(c.script), 0) << err_.str();
        EXPECT_EQ(out_.str(), c.prints);
    }
    // The frame left out of the loop runs now and carries out the scene change asked for by the
    // first tap.
    EXPECT_EQ(play("frames 1\nexpect scene Level"), 0) << "the tap on Play loaded nothing";
}

// This is the point that reaches Play in the test above. With the curtain over the full screen the
// command still succeeds, but the button must not get the tap.
TEST_F(HostTest, TapAtUnderACurtainIsSwallowed) {
    host().engine().find("Canvas")->find_child("Curtain")->set_active(true);
    // The frame is needed: a scene change shows one frame after the tap, so without it the scene
    // would be Menu even if the button had been pressed.
    ASSERT_EQ(play("tap-at 120 110\nframes 1\nexpect scene Menu"), 0) << err_.str();
    EXPECT_EQ(out_.str(), "the tap at 120,110 was taken by Canvas/Curtain\n");
}

// Each script breaks one bound: x below 0, y above 720 and x above 1280. The numbers are readable,
// so the message names the screen size and not the usage.
TEST_F(HostTest, TapAtOffTheScreenIsAnError) {
    for (const char* script : {"tap-at -1 10", "tap-at 10 721", "tap-at 1281 0"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(play(script), 2);
        EXPECT_THAT(err_.str(), HasSubstr("X Y must be on the 1280 x 720 screen"));
    }
    EXPECT_EQ(play("tap-at 1"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("usage: tap-at X Y"));
}

// Disabling the component is a different state from being not interactable, and it has its own
// message.
TEST_F(HostTest, TapOnADisabledButtonIsAnError) {
    host().engine().find("Play")->get_component<platform::Button>()->set_enabled(false);
    EXPECT_EQ(play("tap Play"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("the button on Play is disabled"));
}

// An argument as written in the script, and the text that the receiver makes of it.
struct CallCase {
    const char* arg;
    const char* received;  // nullptr: the line is an error
};

class Calls : public HostTest, public ::testing::WithParamInterface<CallCase> {};

// The spelling decides the kind: digits alone make an int, a point or an exponent makes a float,
// and quotes make a text even around digits. The receiver writes kind and value into its own text,
// so 1e2 comes back as float 100. An empty argument leaves just a trailing space and arrives as
// none.
TEST_P(Calls, TheArgumentArrivesWithItsKind) {
    const CallCase& c = GetParam();
    int code = play(fmt::format("call Receiver Echo {}", c.arg));
    // The line was refused, so no message reached the receiver and its text says nothing about
    // this case.
    if (!c.received) {
        EXPECT_EQ(code, 2);
        EXPECT_THAT(err_.str(), HasSubstr("ARG must be an integer, a float or a text"));
        return;
    }
    ASSERT_EQ(code, 0) << err_.str();
    EXPECT_EQ(host().engine().find("Receiver")->get_component<platform::Text>()->text, c.received);
}

INSTANTIATE_TEST_SUITE_P(Runner, Calls,
                         ::testing::Values(CallCase{"", "none"}, CallCase{"42", "int 42"},
                                           CallCase{"-7", "int -7"}, CallCase{"2.5", "float 2.5"},
                                           CallCase{"1e2", "float 100"},
                                           CallCase{"\"12\"", "string 12"},
                                           CallCase{"\"two words\"", "string two words"},
                                           CallCase{"twelve", nullptr}));

// The object exists and the line is well formed. Nobody is the name of the message here, and
// having no component to take it is an error, not a silent no-op.
TEST_F(HostTest, AMessageNobodyHandlesIsAnError) {
    EXPECT_EQ(play("call Receiver Nobody 1"), 2);
    EXPECT_THAT(err_.str(), HasSubstr("no component on Receiver handles the message \"Nobody\""));
}

// Moving the robot does not fire the trigger by itself, so the log is still without the line
// directly after the move. Frames have to run before it appears.
TEST_F(HostTest, MovingOntoATriggerFiresItInTheNextPhysicsStep) {
    EXPECT_EQ(play("load Level\n"
                   "mark\n"
                   "move Robot Marker\n"
                   "expect no-log \"finish reached\"\n"
                   "frames 2\n"
                   "expect log \"finish reached by Robot\"\n"),
              0)
        << err_.str();
    // The second script plays on the same host, where the earlier line has already been logged.
    // The mark puts that line outside the window that expect log searches.
    EXPECT_EQ(play("mark\nexpect log \"finish reached\""), 1) << "the mark starts a new window";
    EXPECT_THAT(err_.str(), HasSubstr("found no log lines since the last mark"));
}

// The script searches for a part of a line, and the failure quotes the whole line that contained
// it.
TEST_F(HostTest, ExpectNoLogShowsTheLineFound) {
    EXPECT_EQ(play("load Level\nmove Robot Marker\nframes 2\nexpect no-log \"finish\""), 1);
    EXPECT_THAT(err_.str(), HasSubstr("expect failed: found \"finish reached by Robot\""));
}

// The value is still set after three frames and after the script has ended, so an axis needs no
// renewal for each frame.
TEST_F(HostTest, AxisHoldsItsValue) {
    EXPECT_EQ(play("axis Horizontal 0.5\nframes 3"), 0);
    EXPECT_FLOAT_EQ(host().engine().input().axis("Horizontal"), 0.5f);
}

class Prefs : public HostTest, public ::testing::WithParamInterface<ScriptCase> {};

// Three keys of different kinds are stored first, and the lines of the case run after them in the
// same script.
TEST_P(Prefs, StoredValuesCompareByKind) {
    const ScriptCase& c = GetParam();
    // The std::string lets the two character arrays be joined, and the final newline makes the
    // case start on a line of its own. After C++ and script escapes the stored name is Bob "B",
    // with inner quotes.
    EXPECT_EQ(play(std::string("set-pref Coins int 5\nset-pref Volume float 0.3\n"
                               "set-pref Name string \"Bob \\\"B\\\"\"\n") +
                   c.script),
              c.code)
        << err_.str();
    EXPECT_THAT(err_.str(), HasSubstr(c.says));
}

// Numbers compare across int and float, so 5 and 5.0 both match the int 5, but a quoted 5 does
// not. The stored float 0.3 must match the 0.3 of the script although the nearest float and the
// nearest double differ. A missing key reads as 0 or as an empty text, depending on the kind of
// value asked for.
INSTANTIATE_TEST_SUITE_P(
    Runner, Prefs,
    ::testing::Values(
        ScriptCase{"expect pref Coins 5\nexpect pref Coins 5.0", 0, ""},
        ScriptCase{"expect pref Volume 0.3", 0, ""},
        ScriptCase{"expect pref Name \"Bob \\\"B\\\"\"", 0, ""},
        ScriptCase{"expect pref Missing 0\nexpect pref Missing 0.0\nexpect pref Missing \"\"", 0,
                   ""},
        ScriptCase{"expect pref Coins 6", 1, "found int 5"},
        ScriptCase{"expect pref Volume 0.31", 1, "found float 0.3"},
        ScriptCase{"expect pref Coins \"5\"", 1, "found int 5"},
        ScriptCase{"expect pref Name \"Bob\"", 1, "found string \"Bob \\\"B\\\"\""},
        ScriptCase{"expect pref Missing 1", 1,
                   "found nothing stored under \"Missing\" (reads as 0)"},
        ScriptCase{"expect pref Missing \"x\"", 1, "(reads as \"\")"}));

// The numbers are the child indexes that paths accept, counted over all children. Hidden is child
// 3 and is left out, so the listing goes from #2 to #4 without renumbering. A name with a space is
// printed in quotes, as a script has to write it.
TEST_F(HostTest, LookShowsTheActiveTreeWithWidgetState) {
    ASSERT_EQ(play("look"), 0);
    // Kept as a copy, because the stream is emptied for the second look and the first one is
    // checked again at the end.
    const std::string look = out_.str();
    EXPECT_THAT(look, HasSubstr("scene \"Menu\" (build index 0)\n"
                                "Canvas  canvas order 0\n"
                                "  #0 Title  text \"Robot Rescue\"  rect 340,630 600x80\n"
                                "  #1 Play  button interactable  rect 100,100 100x80\n"
                                "  #2 Locked  button not-interactable  rect 300,100 100x80\n"
                                "  #4 \"Score Label\"  text \"0\"  rect 0,0 1280x720\n"
                                "  #5 Bar  image fill 0.5  rect 0,0 1280x720\n"
                                "  #6 Volume  slider 0.75\n"));
    out_.str("");
    // A covered button stays listed as interactable, with the cover added at the end of its line.
    host().engine().find("Canvas")->find_child("Curtain")->set_active(true);
    ASSERT_EQ(play("look"), 0);
    EXPECT_THAT(out_.str(), HasSubstr("  #1 Play  button interactable  rect 100,100 100x80  "
                                      "covered by Canvas/Curtain\n"));
    EXPECT_THAT(out_.str(), HasSubstr("  #7 Curtain  image fill 1  rect 0,0 1280x720\n"));
    EXPECT_THAT(look, Not(HasSubstr("Hidden")));
    EXPECT_THAT(look, Not(HasSubstr("Ghost")));
    EXPECT_THAT(look, Not(HasSubstr("first"))) << "the hidden Dup's child was shown";
    EXPECT_THAT(look, HasSubstr("Dup\n  #0 Tag  text \"second\"\n"));
}

// The output is compared in full, so the listings must hold these lines and nothing else. Set-pref
// itself prints nothing.
TEST_F(HostTest, PrefsAndLogPrintWhatIsStoredAndWhatWasLogged) {
    ASSERT_EQ(play("prefs\nset-pref Coins int 5\nset-pref \"Player Name\" string \"Bo\"\nset-pref "
                   "V float 0.25\nprefs"),
              0);
    EXPECT_EQ(out_.str(),
              "no stored keys\nCoins int 5\n\"Player Name\" string \"Bo\"\nV float 0.25\n");
    out_.str("");
    // Logged before the mark, so it must not show up in either listing.
    host().engine().log().info("before");
    ASSERT_EQ(play("mark\nlog"), 0);
    // Logged between two scripts. The second script sets no mark, so the window opened by the
    // first one still applies and holds this line.
    host().engine().log().error("broken");
    ASSERT_EQ(play("log"), 0);
    EXPECT_EQ(out_.str(), "no log lines since the last mark\nerror: broken\n");
}

// Starting without a scene gives a notice, not a failure. Commands that need no scene still work,
// and expect scene fails with code 1.
TEST_F(HostTest, AnEmptyBuildListSaysSoAndScriptsStillRun) {
    start(platform::BuildList{});
    EXPECT_THAT(err_.str(), HasSubstr("the build list is empty: no scene is loaded"));
    // Removes the start notice, so that the message of a failing script would stand alone.
    err_.str("");
    EXPECT_EQ(play("set-pref Coins int 3\nexpect pref Coins 3\nframes 2\nlook"), 0) << err_.str();
    EXPECT_EQ(out_.str(), "no scene loaded\n");
    EXPECT_EQ(play("expect scene Menu"), 1);
    EXPECT_THAT(err_.str(), HasSubstr("found no scene loaded"));
}

// Booting looks for index 0 and does not fall back to the scene at index 1. That scene can still
// be loaded by name.
TEST_F(HostTest, ABuildListWithoutIndexZeroBootsNothing) {
    platform::BuildList list;
    list.add(1, "Level", [](platform::Scene&) {});
    start(std::move(list));
    EXPECT_THAT(err_.str(), HasSubstr("no scene at index 0"));
    EXPECT_EQ(host().engine().active_scene(), nullptr);
    // No frames command stands between the two lines: load itself sees to it that the scene is
    // there for the next command.
    EXPECT_EQ(play("load Level\nexpect scene Level"), 0) << err_.str();
}

// The file is never created. The failure to open it comes back as exit code 2.
TEST_F(HostTest, ScriptFileThatCannotBeReadIsAnError) {
    EXPECT_EQ(host().run_script_file((dir_ / "missing.play").string()), 2);
    EXPECT_THAT(err_.str(), HasSubstr("cannot read the script"));
}

// Each console line is handled by itself, so an unknown command costs just that line, whereas in a
// script it would keep everything from running. The tap on Play comes after three bad lines and
// must still lead to Level.
TEST_F(HostTest, TheConsoleRunsTheSameCommandsAndGoesOnAfterAFailure) {
    std::istringstream in(
        "help\n"
        "expect scene Level\n"
        "tap Nobody\n"
        "bogus\n"
        "tap Play\n"
        "frames 1\n"
        "expect scene Level\n"
        "quit\n"
        "expect scene Menu\n");
    // The code is 0 although three commands went wrong.
    EXPECT_EQ(host().run_console(in), 0);
    const std::string out = out_.str();
    EXPECT_THAT(out, HasSubstr("wait-until active|inactive OBJ [S]"));
    // The leading newline shows that the message starts its line, without the file name and line
    // number that a script would add. It goes to the normal output.
    EXPECT_THAT(out, HasSubstr("\nexpect failed: found scene \"Menu\"\n"));
    EXPECT_THAT(out, HasSubstr("\nerror: no object named Nobody"));
    EXPECT_THAT(out, HasSubstr("\nerror: unknown command \"bogus\""));
    EXPECT_THAT(out, HasSubstr("\nok\n"));
    EXPECT_THAT(out, Not(HasSubstr(">"))) << "a prompt on input that is not a terminal";
    EXPECT_EQ(host().engine().active_scene()->name(), "Level") << "commands after quit ran";
}

// (Quiet hosts keep it off: the printer test above sees only what it printed.)
TEST_F(HostTest, TheGameLogIsEchoedWhenNotQuiet) {
    HostOptions options;
    // Keeps the stored data inside the folder of this test.
    options.data_dir = (dir_ / "data").string();
    host_ = std::make_unique<Host>(options, test_build_list(), out_, err_);
    ASSERT_TRUE(host_->start());
    ASSERT_EQ(
        play("load Level\nmove Robot Marker\nframes 1\nexpect log \"finish reached by Robot\""), 0);
    // Ordinary log lines are echoed to the normal output, and errors, as below, to the error
    // output with a prefix.
    EXPECT_THAT(out_.str(), HasSubstr("finish reached by Robot\n"));
    // Logged with no script running: the echo belongs to the host and not to the playing of a
    // script.
    host_->engine().log().error("broken");
    EXPECT_THAT(err_.str(), HasSubstr("error: broken\n"));
}

}  // namespace
}  // namespace rr::app::testing
