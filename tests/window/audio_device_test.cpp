#include "window/audio_device.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace rr::window {
namespace {

using audio::Command;

int loudest(const std::vector<std::int16_t>& s) {
    int top = 0;
    for (std::int16_t x : s) top = std::max(top, std::abs(int(x)));
    return top;
}

// The callback's side: it plays what the ring brings, and holds everything once the game
// has sent no frame for a quarter of a second, until frames come again.
TEST(AudioDevice, PlaysTheRingAndHoldsWhileTheGameSendsNoFrames) {
    audio::ClipBank bank;
    const audio::Clip& hum = bank.add("hum", std::vector<float>(4800, 0.5f));
    auto state = std::make_unique<AudioDevice::State>();
    Command play;
    play.kind = Command::Kind::Play;
    play.voice = 1;
    play.clip = &hum;
    play.loop = true;
    Command tick;
    tick.kind = Command::Kind::Tick;
    ASSERT_TRUE(state->ring.push(play));
    ASSERT_TRUE(state->ring.push(tick));

    std::vector<std::int16_t> out(2 * 512);
    state->fill(out.data(), 512);
    state->fill(out.data(), 512);
    EXPECT_NEAR(loudest(out), 16384, 2) << "playing";
    // Callbacks without a frame: still playing for a quarter of a second, then silent.
    for (int i = 0; i < 20; ++i) state->fill(out.data(), 512);
    EXPECT_GT(loudest(out), 0);
    for (int i = 0; i < 10; ++i) state->fill(out.data(), 512);
    EXPECT_EQ(loudest(out), 0);
    // A frame again, and the sound with it.
    ASSERT_TRUE(state->ring.push(tick));
    state->fill(out.data(), 512);
    state->fill(out.data(), 512);
    EXPECT_NEAR(loudest(out), 16384, 2);
}

}  // namespace
}  // namespace rr::window
