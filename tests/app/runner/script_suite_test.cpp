// The script runner over several scripts: fresh data folders, result lines, the closing
// count, the JUnit report and the screen of a failing script.

#include "app/test_runner.hpp"
#include "test_scenes.hpp"

#include <gmock/gmock.h>

#include <fstream>
#include <optional>
#include <regex>

namespace rr::app::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Scripts are written as real files and handed to the suite runner, which makes its own hosts. The
// base fixture serves for its folder and its two output streams.
class ScriptSuite : public HostTest {
  protected:
    // Writes a script file and returns its full path, which the result lines repeat. The temporary
    // stream closes at the end of its statement, so the text is on disk before the path is
    // returned.
    std::string script(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_);
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Takes the options by value, so setting quiet does not change those of the caller.
    int run(HostOptions options) {
        options.quiet = true;
        return run_scripts(options, test_build_list(), out_, err_);
    }
    // Reads the whole file. One that cannot be opened gives an empty string, so the checks on its
    // content fail.
    std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

// The four scripts end with 0, 0, 1 and 2, and the suite returns the highest. A failing script
// does not stop the ones after it.
TEST_F(ScriptSuite, EachScriptGetsAFreshDataFolderAndTheWorstCodeWins) {
    HostOptions options;
    // The order matters: the first script stores a 1, and the second expects the 0 of a missing
    // key. It would find the 1 if both used the same data folder.
    options.scripts = {script("store.play", "set-pref Seen int 1\nexpect pref Seen 1\n"),
                       script("fresh.play", "expect pref Seen 0\n"),
                       script("fails.play", "load Level\nexpect scene Menu\n"),
                       script("broken.play", "tap Nobody\n")};
    EXPECT_EQ(run(options), 2);
    const std::string out = out_.str();
    EXPECT_THAT(out, HasSubstr("PASS " + options.scripts[0]));
    EXPECT_THAT(out, HasSubstr("PASS " + options.scripts[1])) << "the store was shared";
    EXPECT_THAT(out, HasSubstr("FAIL " + options.scripts[2] + " (an expect failed, exit 1)"));
    EXPECT_THAT(out, HasSubstr("FAIL " + options.scripts[3] + " (an error, exit 2)"));
    EXPECT_THAT(out, ::testing::EndsWith("\n2 passed, 2 failed\n"));
    EXPECT_THAT(err_.str(), HasSubstr("fails.play:2: expect scene Menu\n"
                                      "  expect failed: found scene \"Level\"\n"));
}

// The web page plays scripts a slice at a time. Handing back between any two frames (here
// after every one) must not change what a script does or says.
TEST_F(ScriptSuite, PlayedInSlicesScriptsRunAsTheyDoWhole) {
    HostOptions options;
    options.quiet = true;
    options.scripts = {
        script("waits.play", "wait-until active Banner 1\nexpect active Banner\nframes 3\n"
                             "load Level\nwait 0.5\nexpect scene Level\n"),
        script("times-out.play", "wait-until active Banner 0.2\nexpect scene Menu\n"),
        script("missing.play", "frames 2\nwait-until active Nobody 0.1\n"),
        script("bad.play", "frames 2\nframes x\n"),
        (dir_ / "absent.play").string()};
    const int whole = run_scripts(options, test_build_list(), out_, err_);
    const std::string whole_out = out_.str(), whole_err = err_.str();
    ASSERT_EQ(whole, 2);

    // Separate streams keep the output of the sliced run apart from that of the whole run.
    std::ostringstream out, err;
    ScriptRuns runs(options, test_build_list(), out, err);
    int slices = 0;
    std::optional<int> code;
    // An empty result means that there is more to play, and a value is the final exit code.
    while (!(code = runs.resume([] { return false; }))) {
        ASSERT_NE(runs.host(), nullptr) << "a slice ended with no script playing";
        // Bounds the loop, so a run that never ends fails the test instead of hanging it.
        ASSERT_LT(++slices, 10'000);
    }
    EXPECT_EQ(*code, whole);
    // A slice a frame: at least the frames the scripts ask for outright (frames, load,
    // wait, the timeout and the missing object's 0.1 s), and none for the line that does
    // not parse, as a script is parsed whole first.
    EXPECT_GE(slices, 3 + 1 + 30 + 12 + 2 + 6);
    EXPECT_EQ(runs.resume([] { return false; }), code) << "an ended run stays ended";
    // The result lines differ only in the seconds they took.
    const std::regex seconds(R"(\(\d+\.\d s\))");
    EXPECT_EQ(std::regex_replace(out.str(), seconds, "(s)"),
              std::regex_replace(whole_out, seconds, "(s)"));
    EXPECT_EQ(err.str(), whole_err);
    EXPECT_THAT(whole_err, HasSubstr("times-out.play:1: wait-until active Banner 0.2\n"
                                     "  expect failed: still inactive after 0.2 s\n"));
}

// Naming a data folder turns off the fresh folder for each script, so the second script finds the
// key stored by the first.
TEST_F(ScriptSuite, AGivenDataFolderIsSharedByTheScripts) {
    HostOptions options;
    options.data_dir = (dir_ / "shared").string();
    options.scripts = {script("store.play", "set-pref Seen int 1\n"),
                       script("sees.play", "expect pref Seen 1\n")};
    EXPECT_EQ(run(options), 0) << err_.str();
    EXPECT_THAT(out_.str(), ::testing::EndsWith("\n2 passed, 0 failed\n"));
}

// The script moves from Menu to Level before it fails. The screen must show Level, so it has to be
// taken from the running game at the stop. An error shows it just as a failed expect does.
TEST_F(ScriptSuite, AFailingScriptShowsTheScreenOfTheMomentItStopped) {
    HostOptions options;
    options.scripts = {script("fails.play", "load Level\nexpect active Nobody\n")};
    EXPECT_EQ(run(options), 2);
    EXPECT_THAT(err_.str(), HasSubstr("  error: no object named Nobody in the loaded scenes\n"
                                      "  the screen when it stopped:\n"
                                      "    scene \"Level\" (build index 1)\n"
                                      "    Robot\n"));
}

// Code 1 is reported as a failure and code 2 as an error, so three scripts give one of each. The
// test name is the file name without its folder. Names, messages and script lines must be escaped:
// a&b.play becomes a&amp;b.play.
TEST_F(ScriptSuite, TheJUnitReportHoldsEveryScriptWithWhatWentWrong) {
    HostOptions options;
    options.junit = (dir_ / "report.xml").string();
    options.scripts = {script("ok.play", "expect scene Menu\n"),
                       script("a&b.play", "expect text Canvas/Title \"<Robot>\"\n"),
                       script("broken.play", "frames ten\n")};
    EXPECT_EQ(run(options), 2);
    const std::string xml = read(options.junit);
    EXPECT_THAT(xml, HasSubstr("<testsuite name=\"robot-rescue\" tests=\"3\" failures=\"1\" "
                               "errors=\"1\""));
    EXPECT_THAT(xml, HasSubstr("<testcase classname=\"robot-rescue\" name=\"ok.play\""));
    EXPECT_THAT(xml, HasSubstr("name=\"a&amp;b.play\""));
    EXPECT_THAT(xml, HasSubstr("<failure message=\"expect failed: found &quot;Robot "
                               "Rescue&quot;\">"));
    EXPECT_THAT(xml, HasSubstr("expect text Canvas/Title &quot;&lt;Robot&gt;&quot;"));
    EXPECT_THAT(xml, HasSubstr("the screen when it stopped:")) << "the look is in the report";
    EXPECT_THAT(xml, HasSubstr("<error message=\"error: N must be a whole number"));
    EXPECT_THAT(xml, Not(HasSubstr("<b.play")));
}

// The folders in the path do not exist and are not created. The script passes and is counted as
// passed, but the lost report still raises the exit code to 2.
TEST_F(ScriptSuite, AReportThatCannotBeWrittenIsAnError) {
    HostOptions options;
    options.junit = (dir_ / "no" / "such" / "folder" / "report.xml").string();
    options.scripts = {script("ok.play", "expect scene Menu\n")};
    EXPECT_EQ(run(options), 2);
    EXPECT_THAT(err_.str(), HasSubstr("cannot write the JUnit report"));
    EXPECT_THAT(out_.str(), HasSubstr("1 passed, 0 failed"));
}

}  // namespace
}  // namespace rr::app::testing
