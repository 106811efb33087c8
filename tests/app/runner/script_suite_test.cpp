// The script runner over several scripts: fresh data folders, result lines, the closing
// count, the JUnit report and the screen of a failing script.

#include "app/test_runner.hpp"
#include "test_scenes.hpp"

#include <gmock/gmock.h>

#include <fstream>

namespace rr::app::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class ScriptSuite : public HostTest {
  protected:
    std::string script(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir_);
        auto path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    int run(HostOptions options) {
        options.quiet = true;
        return run_scripts(options, test_build_list(), out_, err_);
    }
    std::string read(const std::filesystem::path& p) {
        std::ifstream in(p);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(ScriptSuite, EachScriptGetsAFreshDataFolderAndTheWorstCodeWins) {
    HostOptions options;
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

TEST_F(ScriptSuite, AGivenDataFolderIsSharedByTheScripts) {
    HostOptions options;
    options.data_dir = (dir_ / "shared").string();
    options.scripts = {script("store.play", "set-pref Seen int 1\n"),
                       script("sees.play", "expect pref Seen 1\n")};
    EXPECT_EQ(run(options), 0) << err_.str();
    EXPECT_THAT(out_.str(), ::testing::EndsWith("\n2 passed, 0 failed\n"));
}

TEST_F(ScriptSuite, AFailingScriptShowsTheScreenOfTheMomentItStopped) {
    HostOptions options;
    options.scripts = {script("fails.play", "load Level\nexpect active Nobody\n")};
    EXPECT_EQ(run(options), 2);
    EXPECT_THAT(err_.str(), HasSubstr("  error: no object named Nobody in the loaded scenes\n"
                                      "  the screen when it stopped:\n"
                                      "    scene \"Level\" (build index 1)\n"
                                      "    Robot\n"));
}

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
