/*
 * Checks how the state of audio sources becomes a stream of commands, and how those commands end
 * up in a recording or in a device's ring. The first tests call the director directly, while the
 * later ones install a SoundSystem and let engine frames drive it. The director reports what
 * changed since its previous call, so the order and number of collect() calls matter. Sound is
 * counted at 800 samples per engine frame, which is where the sample positions in the recording
 * tests come from.
 */
#include "audio/director.hpp"
#include "audio/sound_system.hpp"
#include "engine/audio.hpp"
#include "engine/ui/ui.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"
#include "support/wav.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace rr::audio {
namespace {

using Kind = Command::Kind;

struct DirectorTest : ::testing::Test {
    // Gives the tests one active source whose clip is set but not yet played. At 800 samples a
    // frame, the beep's 4800 samples last six frames.
    DirectorTest() {
        bank.add("beep", std::vector<float>(4800, 0.5f));
        bank.add(kTapClip, std::vector<float>(480, 0.5f));
        scene = &engine.scene_with([](platform::Scene&) {});
        holder = &scene->create("holder");
        source = &holder->add_component<platform::AudioSource>();
        source->clip = "beep";
        engine.frame();
    }
    // Returns the commands for what changed since the last call. Ticks are dropped because they
    // mark time and not a change; with them, the checks for an empty result could not hold.
    std::vector<Command> collect() {
        std::vector<Command> out;
        director.collect(engine.engine(), out);
        std::erase_if(out, [](const Command& c) { return c.kind == Kind::Tick; });
        return out;
    }

    testing::TestEngine engine;
    ClipBank bank;
    // Built from the bank, so it must stay declared after it: members are initialised in the order
    // of declaration.
    SoundDirector director{bank};
    platform::Scene* scene = nullptr;
    platform::GameObject* holder = nullptr;
    platform::AudioSource* source = nullptr;
};

TEST_F(DirectorTest, FollowsASourceThroughItsLife) {
    auto first = collect();
    ASSERT_EQ(first.size(), 2u);  // the master volume at once, and the hold
    EXPECT_EQ(first[0].kind, Kind::Master);
    EXPECT_EQ(first[1].kind, Kind::Hold);

    source->volume = 0.5f;
    source->loop = true;
    source->play();
    auto started = collect();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].kind, Kind::Play);
    EXPECT_EQ(started[0].clip, bank.find("beep"));
    EXPECT_TRUE(started[0].loop);
    EXPECT_FLOAT_EQ(started[0].gain, 0.5f);
    const std::uint32_t voice = started[0].voice;
    EXPECT_TRUE(collect().empty()) << "nothing changed";

    source->pitch = 1.5f;
    source->volume = 7.0f;  // plays at full
    auto set = collect();
    // Two properties changed, yet one Set carries both, with the volume of 7 limited to a gain of
    // 1.
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].kind, Kind::Set);
    EXPECT_FLOAT_EQ(set[0].gain, 1.0f);
    EXPECT_FLOAT_EQ(set[0].pitch, 1.5f);

    // Played again: the old voice ends, a new one starts.
    source->play();
    auto again = collect();
    // The Stop must come first and name the old voice. The replay has a new number, so the Stop
    // cannot end the sound just started.
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].kind, Kind::Stop);
    EXPECT_EQ(again[0].voice, voice);
    EXPECT_EQ(again[1].kind, Kind::Play);
    EXPECT_NE(again[1].voice, voice);

    // Hidden, it stops; destroyed while heard, its voice is released once.
    holder->set_active(false);
    auto hidden = collect();
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].kind, Kind::Stop);
    holder->set_active(true);
    EXPECT_TRUE(collect().empty()) << "shown again, it waits for a play";
    source->play();
    // at() throws when nothing was collected, which fails the test instead of reading past the
    // end.
    const std::uint32_t last = collect().at(0).voice;
    // From here on holder and source dangle and must not be used.
    engine->destroy_immediate(*holder);
    auto gone = collect();
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].kind, Kind::Stop);
    EXPECT_EQ(gone[0].voice, last);
    EXPECT_TRUE(collect().empty());
}

TEST_F(DirectorTest, MasterPauseTapsAndMissingClips) {
    // Takes the opening Master and Hold out of the way, so the counts below cover the test's own
    // changes.
    collect();
    engine->master_volume = 0.0f;
    engine->audio.paused = true;
    // Taps are a running count, so raising it by one asks for one tap sound.
    ++engine->audio.taps;
    auto out = collect();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, Kind::Master);
    EXPECT_FLOAT_EQ(out[0].gain, 0.0f);
    EXPECT_EQ(out[1].kind, Kind::Hold);
    EXPECT_TRUE(out[1].paused);
    EXPECT_EQ(out[2].kind, Kind::Play);
    EXPECT_EQ(out[2].clip, bank.find(kTapClip));
    EXPECT_FALSE(out[2].pausable) << "taps are heard in the pause";

    source->clip = "no-such-sound";
    source->play();
    EXPECT_TRUE(collect().empty());
    // Plays the missing clip a second time, so that the log check below can show the report is not
    // repeated.
    source->play();
    collect();
    EXPECT_EQ(engine.log().count("no-such-sound"), 1u) << "reported once";
}

// The recorder renders each frame's share of time: a script run of N frames at 60 fps
// is N * 800 frames of sound, with a source heard from the frame it played in.
TEST_F(DirectorTest, RecordingFollowsTheFrames) {
    testing::TempDir dir;
    std::string error;
    auto shared = std::make_shared<ClipBank>(bank);
    auto system = SoundSystem::install(engine.engine(), shared, (dir / "run.wav").string(), error);
    ASSERT_TRUE(system) << error;
    // The clock is kept as a number of samples, rounded because the time is a floating-point
    // value. The check further down expects it to have moved by exactly 30 * 800.
    const std::int64_t start = std::llround(engine->unscaled_time() * kSampleRate);
    engine.frames(10);
    source->play();
    engine.frames(20);
    // The recording has to be finished before the file is read back.
    EXPECT_TRUE(system->finish());
    auto wav = testing::read_wav(dir / "run.wav");
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->rate, kSampleRate);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->frames(), 30u * 800u);
    EXPECT_EQ(start, std::llround(engine->unscaled_time() * kSampleRate) - 30 * 800);
    // Silent for the first ten frames, the beep from the eleventh frame on.
    EXPECT_EQ(testing::rms(*wav, 0, 8000), 0.0);
    // The threshold lies a little below the clip's level of 0.5, so a fade-in may delay the find.
    // The beep starts after 10 * 800 = 8000 samples, and the bounds allow up to 1000 more.
    auto heard = testing::first_above(*wav, 0, 0.4f);
    ASSERT_TRUE(heard);
    EXPECT_GE(*heard, 8000u);
    EXPECT_LT(*heard, 9000u);

    // The folder "no" does not exist, so install() must return null and name the file in the
    // error.
    EXPECT_FALSE(SoundSystem::install(engine.engine(), shared, (dir / "no" / "x.wav").string(),
                                      error));
    EXPECT_NE(error.find("x.wav"), std::string::npos);
}

// A device that fell behind and dropped commands starts afresh from what sounds now.
TEST_F(DirectorTest, ADeviceThatDroppedCommandsStartsAfresh) {
    std::string error;
    auto system = SoundSystem::install(engine.engine(), std::make_shared<ClipBank>(bank), "", error);
    ASSERT_TRUE(system) << error;
    auto ring = std::make_unique<DeviceRing>();
    system->attach(*ring);
    source->loop = true;
    source->play();
    // More frames than the ring has slots, so it fills up and later commands are dropped.
    engine.frames(1100);  // a Tick a frame, and nobody reads them
    EXPECT_EQ(ring->free_slots(), 0u);
    Command c;
    // Emptied without looking: after a loss these commands no longer tell the whole story, and the
    // next frame needs the room.
    while (ring->pop(c)) {
    }
    engine.frame();
    std::vector<Command> got;
    while (ring->pop(c)) got.push_back(c);
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[0].kind, Kind::Reset);
    EXPECT_EQ(got[1].kind, Kind::Master);
    EXPECT_EQ(got[2].kind, Kind::Hold);
    EXPECT_EQ(got[3].kind, Kind::Play) << "the loop that sounds now";
    // The loop keeps the voice number its source already holds, so later commands for the source
    // still reach it.
    EXPECT_EQ(got[3].voice, source->heard.voice);
    engine.frame();
    ASSERT_TRUE(ring->pop(c));
    EXPECT_EQ(c.kind, Kind::Tick) << "and then frame by frame again";
    // The ring was declared after the system and so is destroyed first; it has to be detached
    // while both still exist.
    system->detach(*ring);
}

// Whatever happens to a steady sound, the recording moves by a fade's step at most.
TEST_F(DirectorTest, EveryChangeIsRecordedWithoutAClick) {
    testing::TempDir dir;
    std::string error;
    auto shared = std::make_shared<ClipBank>();
    shared->add("steady", std::vector<float>(4800, 0.5f));
    auto system = SoundSystem::install(engine.engine(), shared, (dir / "c.wav").string(), error);
    ASSERT_TRUE(system) << error;
    source->clip = "steady";
    source->loop = true;
    // The steps form a chain: a step starts from the state the one before left, and its place
    // matches the entry in the expected levels. Moving or adding one means changing that list too.
    std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"play", [&] { source->play(); }},
        {"quieter", [&] { source->volume = 0.2f; }},
        {"master off", [&] { engine->master_volume = 0; }},
        {"master on", [&] { engine->master_volume = 1; }},
        {"pause", [&] { engine->audio.paused = true; }},
        {"resume", [&] { engine->audio.paused = false; }},
        {"hidden", [&] { holder->set_active(false); }},
        {"shown and played", [&] { holder->set_active(true), source->play(); }},
        {"background", [&] { engine->audio.in_background = true; }},
        {"foreground", [&] { engine->audio.in_background = false; }},
        {"played again", [&] { source->play(); }},
        {"destroyed", [&] { engine->destroy_immediate(*holder); }},
    };
    for (auto& step : steps) {
        step.second();
        engine.frames(6);
    }
    ASSERT_TRUE(system->finish());
    auto wav = testing::read_wav(dir / "c.wav");
    ASSERT_TRUE(wav);
    // In 16-bit samples the level of 0.5 is 16384, and a hard cut would jump by all of that at
    // once. Spread over kFadeFrames samples, a step is at most 16384 / kFadeFrames; the 2 leaves
    // room for rounding.
    EXPECT_LE(testing::largest_step(*wav, 0, wav->frames()), 16384 / Mixer::kFadeFrames + 2);
    // Each step's last frame shows where it left the sound.
    const std::vector<double> expected = {0.5, 0.1, 0, 0.1, 0, 0.1, 0, 0.1, 0, 0.1, 0.1, 0};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].first);
        // A step lasts 6 * 800 = 4800 samples, so the second ends at 9600 and is measured over
        // 9200 to 9600, well after its change. The clip is constant, so its rms equals its level:
        // 0.5 at full volume and 0.5 * 0.2 = 0.1 once the source is turned down.
        const std::size_t end = (i + 1) * 6 * 800;
        EXPECT_NEAR(testing::rms(*wav, end - 400, end), expected[i], 0.002);
    }
}

}  // namespace
}  // namespace rr::audio
