// The desktop link opener: which links are opened, and how.

#include "services/device/link_opener.hpp"

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace rr::platform {
namespace {

namespace fs = std::filesystem;
using rr::testing::TempDir;

TEST(LinkOpenerTest, OnlyWebAndStoreLinksAreOpenable) {
    const std::pair<std::string, bool> cases[] = {
        {"https://robotrescue.example/privacy-policy", true},
        {"http://robotrescue.example", true},
        {"HTTPS://ROBOTRESCUE.EXAMPLE/", true},
        {"market://details?id=com.robotrescue.game", true},
        {"market://details?id=", true},  // no application identifier: the bare prefix
        {"market://search?q=pub:Robot Rescue Studio", true},
        {"https://robotrescue.example/?q=$(id);rm${IFS}-rf", true},  // only ever one argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"intent:#Intent;action=android.intent.action.VIEW;end", false},
        {"robotrescue", false},
        {"", false},
        {"mailto:pilot@robotrescue.example", false},
        {"ftp://robotrescue.example/", false},
        {"data:text/html,<b>hi</b>", false},
        {"market:details?id=x", false},
        {"https:", false},
        {"https://", false},
        {"http:///etc/passwd", false},
        {" https://robotrescue.example", false},
        {"https://robotrescue.example\n", false},
        {"https://robotrescue.example/\nerror: forged line", false},
        {"-https://robotrescue.example", false},
        {"ht tp://robotrescue.example", false},
    };
    for (auto& [url, ok] : cases) EXPECT_EQ(is_openable_link(url), ok) << "\"" << url << "\"";
}

class LinkOpenerLaunchTest : public ::testing::Test {
  protected:
    LinkOpenerLaunchTest() {
        log.add_sink(&capture);
        // Stands in for xdg-open: writes its arguments, one a line, then moves the file
        // into place so the test never reads half of it.
        recorder = dir / "opener";
        rr::testing::write_file(recorder,
                                "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && "
                                "mv \"$0.tmp\" \"$0.out\"\n");
        fs::permissions(recorder, fs::perms::owner_all);
    }

    // The recorder's output, once it has run (empty if it has not within `seconds`).
    std::string recorded(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!fs::exists(dir / "opener.out") && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return rr::testing::read_file(dir / "opener.out");
    }

    TempDir dir;
    fs::path recorder;
    Log log;
    CaptureLogSink capture;
};

TEST_F(LinkOpenerLaunchTest, AcceptedLinkReachesTheOpenerAsOneArgumentWithoutAShell) {
    DesktopLinkOpener opener(log, true, recorder.string());
    const std::string url = "https://robotrescue.example/?q=$(touch " + (dir / "a").string() +
                            ");touch${IFS}" + (dir / "b").string() + "&x='\"`id`";
    Application app;
    app.set_link_opener(&opener);
    app.open_url(url);

    EXPECT_EQ(recorded(10.0), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_FALSE(fs::exists(dir / "b"));
    ASSERT_EQ(opener.requests().size(), 1u);
    EXPECT_EQ(opener.requests()[0].decision, LinkDecision::Opened);
    EXPECT_EQ(app.opened_urls(), std::vector<std::string>{url});
    EXPECT_TRUE(capture.contains("open link: " + url));
}

TEST_F(LinkOpenerLaunchTest, NothingRunsWhenOpeningIsOffOrTheLinkIsRefused) {
    DesktopLinkOpener off(log, false, recorder.string());
    off.open("https://robotrescue.example/privacy-policy");
    DesktopLinkOpener on(log, true, recorder.string());
    on.open("file:///etc/passwd");
    on.open("javascript:alert(1)\nerror: forged");

    EXPECT_EQ(recorded(0.3), "") << "no opener was started";
    ASSERT_EQ(off.requests().size(), 1u);
    EXPECT_EQ(off.requests()[0].decision, LinkDecision::Logged);
    EXPECT_TRUE(
        capture.contains("open link: https://robotrescue.example/privacy-policy (not "
                         "opened; run with --open-links to open links)"));
    ASSERT_EQ(on.requests().size(), 2u);
    EXPECT_EQ(on.requests()[0].decision, LinkDecision::Refused);
    EXPECT_EQ(on.requests()[1].decision, LinkDecision::Refused);
    EXPECT_EQ(on.requests()[1].url, "javascript:alert(1)\nerror: forged") << "recorded as asked";
    EXPECT_TRUE(capture.contains_error("open link refused: \"file:///etc/passwd\""));
    EXPECT_TRUE(
        capture.contains_error("open link refused: \"javascript:alert(1)\\x0aerror: forged\""))
        << "a control byte cannot start a new log line";
}

TEST_F(LinkOpenerLaunchTest, APasswordInALinkReachesTheOpenerButNeverTheLog) {
    DesktopLinkOpener opener(log, true, recorder.string());
    const std::string url = "https://player:s3cr%3At@robotrescue.example:8443/a@b?c=d:e";
    opener.open(url);
    EXPECT_EQ(recorded(10.0), "1\n" + url + "\n");
    DesktopLinkOpener off(log, false, recorder.string());
    off.open("http://user:secret@robotrescue.example/");
    off.open("http://user:secret@\x01/");           // refused
    off.open("https://user@robotrescue.example/");  // a name alone is no secret

    EXPECT_TRUE(
        capture.contains("open link: https://player:***@robotrescue.example:8443/a@b?c=d:e"));
    EXPECT_TRUE(capture.contains("open link: http://user:***@robotrescue.example/ (not opened"));
    EXPECT_TRUE(capture.contains_error("open link refused: \"http://user:***@\\x01/\""));
    EXPECT_TRUE(capture.contains("open link: https://user@robotrescue.example/ (not opened"));
    EXPECT_FALSE(capture.contains("s3cr")) << capture.lines()[0].text;
    EXPECT_FALSE(capture.contains("secret"));
}

TEST_F(LinkOpenerLaunchTest, MissingOpenerProgramIsAnErrorLine) {
    DesktopLinkOpener opener(log, true, (dir / "no-such-opener").string());
    opener.open("https://robotrescue.example/");
    ASSERT_EQ(opener.requests().size(), 1u);
    EXPECT_EQ(opener.requests()[0].decision, LinkDecision::Failed);
    EXPECT_TRUE(capture.contains_error("No such file or directory"));
}

}  // namespace
}  // namespace rr::platform
