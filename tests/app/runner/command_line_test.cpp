// The command line and the host's surroundings: options, subcommands, the data folder
// and the streaming-assets folder.

#include "app/command_line.hpp"
#include "engine/engine.hpp"

#include <CLI/CLI.hpp>
#include "app/environment.hpp"
#include "test_scenes.hpp"

#include <gmock/gmock.h>

#include <fstream>
#include <vector>

namespace rr::app::testing {
namespace {

using ::testing::HasSubstr;

// The outcome of one parse. `code` is empty when the program should go on to run, and holds the
// exit code when parsing alone settles the matter.
struct Parsed {
    std::optional<int> code;
    std::string out, err;
};

Parsed parse(CommandLine& cli, std::vector<const char*> args) {
    // argv[0] is the program's name and not an option, so it is put in front here and the tests
    // list only what a player would type after it.
    args.insert(args.begin(), "robot-rescue");
    std::ostringstream out, err;
    auto code = cli.parse(static_cast<int>(args.size()), args.data(), out, err);
    return {code, out.str(), err.str()};
}

TEST(CommandLine, ReadsEveryOption) {
    CommandLine cli("/shipped");
    auto r = parse(cli, {"--data-dir", "/tmp/d", "--fps", "30", "--seed", "7", "--platform",
                         "android", "--quiet", "--open-links", "--ads", "none"});
    ASSERT_FALSE(r.code) << r.err;
    const HostOptions& o = cli.options();
    EXPECT_EQ(o.data_dir, "/tmp/d");
    // No option names the assets here, so the folder given to the constructor stands.
    EXPECT_EQ(o.assets, "/shipped");
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.platform, platform::PlatformKind::Android);
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.open_links);
    EXPECT_EQ(o.ads, AdNetworkChoice::None);
    EXPECT_TRUE(o.scripts.empty());
}

TEST(CommandLine, DefaultsAreDesktopAtSixtyWithNoSeed) {
    CommandLine cli("/shipped");
    ASSERT_FALSE(parse(cli, {}).code);
    EXPECT_EQ(cli.options().fps, 60);
    EXPECT_EQ(cli.options().platform, platform::PlatformKind::Desktop);
    // The seed is optional, so that no seed at all can be told from a seed of 0.
    EXPECT_FALSE(cli.options().seed);
    EXPECT_FALSE(cli.options().quiet);
    EXPECT_EQ(cli.options().ads, AdNetworkChoice::House);
}

TEST(CommandLine, HelpEndsWithZeroAndUsageErrorsWithTwo) {
    struct Case {
        std::vector<const char*> args;
        int code;
        const char* says;
    };
    // Help is the one row that ends with 0. The script row shows that a missing file is refused
    // while parsing, before anything runs.
    for (const Case& c : std::vector<Case>{{{"--help"}, 0, "--script FILE"},
                                           {{"--platform", "ios"}, 2, "ios"},
                                           {{"--ads", "mine"}, 2, "mine"},
                                           {{"--fps", "0"}, 2, "--fps"},
                                           {{"--seed", "x"}, 2, "--seed"},
                                           {{"--script", "/no/such/file.play"}, 2, "--script"},
                                           {{"--bogus"}, 2, "--bogus"}}) {
        SCOPED_TRACE(c.args.front());
        // A new command line for each row, so that no option of an earlier row is left in it.
        CommandLine cli("/shipped");
        auto r = parse(cli, c.args);
        // Must stop the test when there is no code, because the next line dereferences it.
        ASSERT_TRUE(r.code);
        EXPECT_EQ(*r.code, c.code);
        // Both streams are joined, so the row does not depend on which of them the text went to.
        EXPECT_THAT(r.out + r.err, HasSubstr(c.says));
    }
}

TEST(CommandLine, VersionAndHelpSayWhatTheyShould) {
    CommandLine cli("/shipped", "1.2.3");
    auto version = parse(cli, {"--version"});
    ASSERT_TRUE(version.code);
    EXPECT_EQ(*version.code, 0);
    EXPECT_EQ(version.out, "robot-rescue 1.2.3\n");

    CommandLine again("/shipped", "1.2.3");
    auto help = parse(again, {"--help"});
    EXPECT_THAT(help.out, HasSubstr("--version"));
    EXPECT_THAT(help.out, HasSubstr("type help at the prompt"));
    EXPECT_THAT(help.out, HasSubstr("Exit codes:\n  0  "));
    EXPECT_THAT(help.out, HasSubstr("\n  1  an expect"));
    EXPECT_THAT(help.out, HasSubstr("\n  2  a usage error"));
}

TEST(CommandLine, ScriptTakesSeveralFiles) {
    auto dir = std::filesystem::temp_directory_path() / "rr-app-cli-scripts";
    std::filesystem::create_directories(dir);
    // The scripts may be empty but they must exist, because parsing refuses a --script file that
    // is not there.
    std::ofstream(dir / "a.play") << "";
    std::ofstream(dir / "b.play") << "";
    std::string a = (dir / "a.play").string(), b = (dir / "b.play").string();
    CommandLine cli("/shipped");
    ASSERT_FALSE(parse(cli, {"--script", a.c_str(), b.c_str(), "--junit", "r.xml"}).code);
    // The files keep the order in which they were typed.
    EXPECT_EQ(cli.options().scripts, (std::vector<std::string>{a, b}));
    EXPECT_EQ(cli.options().junit, "r.xml");

    // One recording is one run: with several scripts it is refused.
    CommandLine heard("/shipped");
    // Parsing accepts the two options together; it is run() that counts the scripts and refuses.
    ASSERT_FALSE(parse(heard, {"--script", a.c_str(), b.c_str(), "--audio-out", "x.wav"}).code);
    EXPECT_EQ(heard.options().audio_out, "x.wav");
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(heard.run(platform::BuildList{}, in, out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("--audio-out records one script, not 2"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, JunitWithoutScriptsIsAUsageError) {
    CommandLine cli("/shipped");
    // Parsing lets --junit through on its own, and the missing --script is found only in run().
    ASSERT_FALSE(parse(cli, {"--junit", "r.xml"}).code);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(cli.run(platform::BuildList{}, in, out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("--junit needs --script"));
}

TEST(DefaultAssets, AnInstalledProgramUsesTheAssetsInstalledBesideIt) {
    auto prefix = std::filesystem::temp_directory_path() / "rr-app-prefix";
    // Leftovers of a run that was cut short would make the first check below find an installation.
    std::filesystem::remove_all(prefix);
    std::filesystem::create_directories(prefix / "bin");
    const auto program = prefix / "bin" / "robot-rescue";
    // The program file itself is never created: its path is enough to get from bin to
    // share/robot-rescue under the same prefix. Until that folder is filled, the fallback is
    // returned.
    EXPECT_EQ(default_assets_dir(program, "/src/assets"), "/src/assets") << "nothing installed";
    std::filesystem::create_directories(prefix / "share" / "robot-rescue");
    std::ofstream(prefix / "share" / "robot-rescue" / "build-settings.json") << "{}";
    EXPECT_EQ(default_assets_dir(program, "/src/assets"), prefix / "share" / "robot-rescue");
    // With no program path there is no prefix to look under, so the fallback is used although the
    // installed folder now exists.
    EXPECT_EQ(default_assets_dir({}, "/src/assets"), "/src/assets");
    std::filesystem::remove_all(prefix);
}

TEST(CommandLine, ASubcommandRunsInsteadOfTheGame) {
    CommandLine cli("/shipped");
    std::string word;
    // The callback holds `word` by reference and is called from run(), after parse() has filled it
    // in. The 7 therefore shows that the argument arrived in time; a word not yet set would give
    // 3.
    CLI::App& sub = cli.add_subcommand("say", "print a word", [&] { return word == "hi" ? 7 : 3; });
    sub.add_option("word", word);
    ASSERT_FALSE(parse(cli, {"say", "hi"}).code);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(cli.run(platform::BuildList{}, in, out, err), 7);
    // The callback prints nothing, so any text here would come from the game's console.
    EXPECT_EQ(out.str(), "") << "the console started";
}

TEST(CommandLine, RunsTheScriptOfItsOptions) {
    auto dir = std::filesystem::temp_directory_path() / "rr-app-cli-script";
    std::filesystem::create_directories(dir);
    auto script = dir / "t.play";
    // The first line sets A to 1 and the second expects 2, so the failure must be reported at
    // t.play:2 with the value found, and the exit code is 1.
    std::ofstream(script) << "set-pref A int 1\nexpect pref A 2\n";
    CommandLine cli("/shipped");
    // Kept in a named string because parse() is handed a bare pointer into it.
    std::string data = (dir / "data").string();
    ASSERT_FALSE(
        parse(cli, {"--script", script.c_str(), "--data-dir", data.c_str(), "--quiet"}).code);
    std::istringstream in;
    std::ostringstream out, err;
    EXPECT_EQ(cli.run(platform::BuildList{}, in, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("t.play:2: expect pref A 2\n  expect failed: found int 1"));
    EXPECT_THAT(out.str(), HasSubstr("0 passed, 1 failed"));
    std::filesystem::remove_all(dir);
}

TEST(DataDir, FollowsXdgThenHome) {
    EXPECT_EQ(default_data_dir("/x/data", "/home/p"), "/x/data/robot-rescue");
    EXPECT_EQ(default_data_dir("", "/home/p"), "/home/p/.local/share/robot-rescue");
    // A relative XDG path is ignored, just as an empty or unset one is, and the home folder is
    // used instead.
    EXPECT_EQ(default_data_dir("relative/data", "/home/p"), "/home/p/.local/share/robot-rescue");
    EXPECT_EQ(default_data_dir(nullptr, "/home/p"), "/home/p/.local/share/robot-rescue");
    // With neither variable there is no place to choose, and the answer is an empty string.
    EXPECT_EQ(default_data_dir(nullptr, nullptr), "");
}

TEST_F(HostTest, TheDataFolderIsCreatedAndAFileInItsPlaceIsRefused) {
    start();
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "data"));

    // A plain file stands where the folder should be, so it can be neither created nor entered.
    // The first host keeps running on its own folder meanwhile.
    std::ofstream(dir_ / "file") << "x";
    HostOptions options;
    options.data_dir = (dir_ / "file").string();
    Host refused(options, test_build_list(), out_, err_);
    EXPECT_FALSE(refused.start());
    EXPECT_THAT(err_.str(), HasSubstr("cannot use the data folder"));
}

TEST_F(HostTest, OptionsReachTheEngine) {
    // This inner folder has to exist before the start, or the streaming path would be the assets
    // folder itself.
    std::filesystem::create_directories(dir_ / "assets" / "StreamingAssets");
    HostOptions options;
    options.assets = (dir_ / "assets").string();
    options.platform = platform::PlatformKind::Android;
    options.seed = 99;
    Host& h = start(test_build_list(), options);
    EXPECT_TRUE(h.engine().app().is_android());
    EXPECT_EQ(h.engine().app().streaming_assets_path(),
              (dir_ / "assets" / "StreamingAssets").string());
    // A second generator with the same seed must give the same first number. This holds only while
    // nothing draws from the engine's generator during the start.
    platform::Random same(99);
    EXPECT_EQ(h.engine().random().range(0, 1000000), same.range(0, 1000000));
}

TEST(StreamingAssets, IsTheInnerFolderWhenThereIsOne) {
    auto dir = std::filesystem::temp_directory_path() / "rr-app-streaming";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EXPECT_EQ(streaming_assets_path(dir), dir.string());
    std::filesystem::create_directories(dir / "StreamingAssets");
    EXPECT_EQ(streaming_assets_path(dir), (dir / "StreamingAssets").string());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rr::app::testing
