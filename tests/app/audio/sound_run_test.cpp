// The game heard through --audio-out: runs of the real scenes recorded frame by frame, and
// what a player would hear in them.

#include "engine/engine.hpp"
#include "app/host.hpp"
#include "audio/clip.hpp"
#include "audio/sound_system.hpp"
#include "audio/synth.hpp"
#include "engine/audio.hpp"
#include "scenes/build_list.hpp"
#include "scenes/showroom_scene.hpp"
#include "scenes/robot_looks.hpp"

#include "support/temp_dir.hpp"
#include "support/wav.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

namespace rr::app {
namespace {

using rr::testing::Wav;

constexpr double kFrame = 1.0 / 60;
constexpr std::size_t kRate = audio::kSampleRate;

// The mission of the first rescue, past its opening, with the robot in control.
constexpr const char* kMissionOpening = R"(set-pref Mode int 1
set-pref Clevels int 0
load GamePlay
wait-until active chatting 5
wait 7
tap offPanal
tap tutorials[0]/OffTutorial
)";
constexpr const char* kIntoTheCar = "move Robot CAR\nwait 5.2\n";

std::size_t at(double seconds) {
    return static_cast<std::size_t>(std::llround(seconds * kRate));
}

// The strength of one frequency over [from, to) of the left channel (Goertzel).
double strength(const Wav& w, double hz, std::size_t from, std::size_t to) {
    const double k = 2 * std::cos(2 * std::numbers::pi * hz / w.rate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = from; i < to && i < w.frames(); ++i) {
        const double s = w.at(i, 0) + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double n = double(to - from);
    return std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - k * s1 * s2)) / n;
}

class SoundRun : public ::testing::Test {
  protected:
    Host& start(std::string_view wav = "run.wav", AdNetworkChoice ads = AdNetworkChoice::None) {
        host.reset();
        HostOptions options;
        options.data_dir = (dir / ("data" + std::to_string(++runs))).string();
        const char* assets = std::getenv("RR_ASSETS");
        options.assets = assets ? assets : "assets";
        options.quiet = true;
        options.ads = ads;
        options.audio_out = (dir / std::string(wav)).string();
        host = std::make_unique<Host>(std::move(options), scenes::game_build_list(), out, err);
        EXPECT_TRUE(host->start()) << err.str();
        return *host;
    }
    void play(std::string_view script) {
        ASSERT_EQ(host->run_script(script, "t.play"), 0) << err.str();
    }
    double now() const { return host->engine().unscaled_time(); }
    // Ends the run and reads what it recorded.
    Wav recorded(std::string_view wav = "run.wav") {
        EXPECT_TRUE(host->sound()->finish());
        host.reset();
        auto w = testing::read_wav(dir / std::string(wav));
        EXPECT_TRUE(w);
        return w ? *w : Wav{};
    }

    testing::TempDir dir;
    std::ostringstream out, err;
    std::unique_ptr<Host> host;
    int runs = 0;  // each run on a fresh store
};

TEST_F(SoundRun, TheCoinChimesWithinATenthOfASecondOfThePickup) {
    start();
    play(kMissionOpening);
    play(kIntoTheCar);
    // The drive to the zone passes a coin: the frame that pays it is the pickup.
    play("move CAR Cube1\n");
    const int before = host->engine().prefs().get_int("Coins", 0);
    double pickup = -1;
    for (int i = 0; i < 600 && pickup < 0; ++i) {
        host->frame();
        if (host->engine().prefs().get_int("Coins", 0) != before) pickup = now();
    }
    ASSERT_GT(pickup, 0) << "no coin was picked up";
    play("wait 1\n");
    const Wav w = recorded();
    ASSERT_EQ(w.rate, 48000);
    ASSERT_EQ(w.channels, 2);
    // The pickup frame's sound ends at `pickup`; it starts a frame before.
    const std::size_t frame_start = at(pickup - kFrame);
    const double tone = 1318.5;  // the chime's second note, E6
    const std::size_t window = at(0.01);
    const double quiet = strength(w, tone, frame_start - at(0.5), frame_start);
    std::optional<std::size_t> heard;
    for (std::size_t i = frame_start - at(0.2); i < frame_start + at(0.3); i += window / 2)
        if (strength(w, tone, i, i + window) > 0.01 && strength(w, tone, i, i + window) > 20 * quiet) {
            heard = i;
            break;
        }
    ASSERT_TRUE(heard) << "no chime near the pickup";
    EXPECT_GE(*heard + window, frame_start);
    EXPECT_LE(*heard, frame_start + at(0.1));
}

TEST_F(SoundRun, TheSoundSwitchSilencesTheWholeRunUntilTheVehicleSelection) {
    struct Case {
        int sound;
        bool silent;
    };
    for (Case c : {Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.sound);
        start("menu.wav");
        // The main menu's music and a tap, with the switch stored as the case says.
        play("set-pref sound int " + std::to_string(c.sound) + "\nload MENU\nwait 3\ntap RATE\nwait 1\n");
        const double menu_end = now();
        // The vehicle selection turns the volume back up, as its rules say (once a run:
        // the screen keeps state of its own between runs in one process).
        if (c.silent) play("tap Play\nframes 1\nwait 2.3\ntap NextVehicle\nwait 1\n");
        const Wav w = recorded("menu.wav");
        const double menu = testing::rms(w, 0, at(menu_end));
        if (c.silent) {
            EXPECT_EQ(menu, 0.0);
            EXPECT_GT(testing::rms(w, at(menu_end + 0.1), w.frames()), 0.001)
                << "the robot look's call in the vehicle selection";
        } else {
            EXPECT_GT(menu, 0.01);
        }
    }
}

// The coins of a rewarded video ring once the video has paid and closed.
TEST_F(SoundRun, TheRewardedCoinsRingAfterTheVideo) {
    start("run.wav", AdNetworkChoice::House);
    play("load GunSelection\nwait 1.6\nads close\nframes 2\nwait 0.6\ntap BuyGuns\nframes 2\n"
         "tap ShowRewardedVideo\nwait 1.5\nexpect ad rewarded\n");
    const double shown = now();
    play("wait 1\nads finish\nframes 2\nexpect ad none\n");
    const double closed = now();
    play("wait 1\n");
    const Wav w = recorded();
    EXPECT_EQ(testing::rms(w, at(shown), at(closed - 3 * kFrame)), 0.0) << "the ad is up";
    EXPECT_GT(testing::rms(w, at(closed - 3 * kFrame), at(closed + 0.6)), 0.05);
}

// The showroom's music plays at the stored "Sounds" volume, which the game never writes.
TEST_F(SoundRun, TheShowroomMusicPlaysAtItsStoredVolume) {
    for (const char* stored : {"", "set-pref Sounds float 0.5\n"}) {
        SCOPED_TRACE(stored);
        start();
        play(std::string(stored) + "load " + scenes::kShowroomName + "\nwait 2\n");
        const Wav w = recorded();
        if (*stored)
            EXPECT_GT(testing::rms(w, 0, w.frames()), 0.01);
        else
            EXPECT_EQ(testing::rms(w, 0, w.frames()), 0.0);
    }
}

TEST_F(SoundRun, TheEngineRisesWithTheCarsSpeed) {
    start();
    play(kMissionOpening);
    play(kIntoTheCar);
    const double idle = now();
    play("wait 0.5\naxis Vertical 1\nwait 3\n");
    const double fast = now();
    play("wait 0.3\n");
    const Wav w = recorded();
    const double idle_hz = testing::pitch_hz(w, at(idle), at(idle + 0.4), 30, 250);
    const double fast_hz = testing::pitch_hz(w, at(fast - 0.3), at(fast), 30, 250);
    EXPECT_NEAR(idle_hz, 48, 4) << "60 Hz at the idle rate of 0.8";
    EXPECT_GT(fast_hz, 2 * idle_hz);
}

TEST_F(SoundRun, TheSameScriptGivesTheSameFile) {
    // The engine starting and stopping at the hand-overs, the coin, the taps.
    const std::string script = std::string(kMissionOpening) + kIntoTheCar +
                               "axis Vertical 1\nwait 1.5\naxis Vertical 0\nmove CAR Cube1\nwait 6\n";
    std::string files[2];
    for (int run = 0; run < 2; ++run) {
        start("same.wav");
        play(script);
        const Wav w = recorded("same.wav");
        EXPECT_GT(testing::rms(w, 0, w.frames()), 0.005);
        std::ifstream in(dir / "same.wav", std::ios::binary);
        files[run].assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(files[0], files[1]);
}

TEST_F(SoundRun, NothingPlaysWhileThePauseOrTheBackgroundHolds) {
    struct Case {
        const char* pause;
        const char* resume;
    };
    for (Case c : {Case{"tap PAUSE", "tap RESUME"}, Case{"app pause", "app resume"}}) {
        SCOPED_TRACE(c.pause);
        start();
        play(kMissionOpening);
        play(kIntoTheCar);
        play("axis Vertical 1\nwait 1\n");
        play(std::string(c.pause) + "\n");
        const double paused = now();
        play("wait 2\n");
        const double resumed = now();
        play(std::string(c.resume) + "\nwait 1\n");
        const Wav w = recorded();
        EXPECT_GT(testing::rms(w, at(paused - 0.5), at(paused - kFrame)), 0.01) << "the engine ran";
        // Past the pause tap's own short sound, silence.
        EXPECT_EQ(testing::rms(w, at(paused + 0.1), at(resumed)), 0.0);
        EXPECT_GT(testing::rms(w, at(resumed + 0.1), w.frames()), 0.01) << "and runs on after";
        // Only the engine sounds across the background's hold, and it fades out and back
        // in: no step there beyond the engine's own, where a cut would jump by its level.
        if (std::string_view(c.pause) == "app pause") {
            const int own = testing::largest_step(w, at(paused - 0.5), at(paused - 0.05));
            const int after = testing::largest_step(w, at(resumed + 0.2), at(resumed + 0.6));
            EXPECT_LE(testing::largest_step(w, at(paused - 0.05), at(paused + 0.05)), own + 20);
            EXPECT_LE(testing::largest_step(w, at(resumed - 0.05), at(resumed + 0.05)), after + 20);
            EXPECT_GT(own, 0);
        }
    }
}

// Every sound a scene names is one the synthesiser makes.
TEST(GameSounds, EverySoundTheScenesNameIsMade) {
    auto bank = audio::make_game_sounds();
    std::vector<std::string> named;
    for (const auto& look : scenes::kRobotLookCatalogue) named.emplace_back(look.sound);
    platform::BuildList list = scenes::game_build_list();
    for (const auto& entry : list.entries()) {
        platform::Engine engine(scenes::game_build_list());
        // The mission reads its levels from the shipped files.
        if (const char* assets = std::getenv("RR_ASSETS")) engine.app().set_assets_path(assets);
        engine.load_scene_now(entry.index);
        for (auto* s : engine.find_objects_of_type<platform::AudioSource>(true))
            named.push_back(s->clip);
    }
    named.emplace_back("tap");
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        const audio::Clip* clip = bank->find(name);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->seconds(), 0.01);
        float peak = 0;
        for (float x : clip->samples) peak = std::max(peak, std::fabs(x));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 0.7f) << "room for a few at once";
    }
    EXPECT_GE(named.size(), 20u);
}

}  // namespace
}  // namespace rr::app
