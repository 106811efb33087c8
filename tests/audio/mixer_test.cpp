/*
 * These tests send play, stop, hold, master and reset commands to a `Mixer` and check the 16-bit
 * stereo samples it renders. Most build clips in a `ClipBank`, apply commands made by small
 * helpers, render a stretch and read chosen frames or the largest jump between neighbours. A mixer
 * carries its voices from one render to the next, so the order of commands and renders sets the
 * place in a clip where each one lands. The last tests pass commands through a ring, first while
 * counting allocations and then between two threads.
 */
#include "audio/command_ring.hpp"
#include "audio/mixer.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <thread>
#include <vector>

// Counts the allocations of this thread, to show the mixer makes none.
namespace {
thread_local long allocations = 0;
}
// Replaces the global operator for the whole test program, and the default `new[]` comes through
// here too. At least one byte is asked for, because `malloc(0)` may return null, which would be
// taken for a failure.
void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Both forms of delete must be replaced along with `new`, as the memory comes from `malloc` and
// has to go back through `free`.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace rr::audio {
namespace {

// Clips hold one sample per frame, so this many samples last one second at pitch 1.
constexpr std::size_t kSecond = kSampleRate;

std::vector<float> constant(float v, std::size_t n = kSecond) {
    return std::vector<float>(n, v);
}
std::vector<float> sine(double hz, std::size_t n = kSecond, double phase = 0) {
    std::vector<float> s(n);
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hz * double(i) / kSampleRate + phase));
    return s;
}

// The command keeps the clip's address, so the clip has to outlive the command's use. Fields not
// set here, such as `pitch`, keep the defaults of `Command`.
Command play(std::uint32_t voice, const Clip& clip, float gain = 1, float pan = 0,
             bool loop = false, bool pausable = true) {
    Command c;
    c.kind = Command::Kind::Play;
    c.voice = voice;
    c.clip = &clip;
    c.gain = gain;
    c.pan = pan;
    c.loop = loop;
    c.pausable = pausable;
    return c;
}
Command simple(Command::Kind kind, std::uint32_t voice = 0) {
    Command c;
    c.kind = kind;
    c.voice = voice;
    return c;
}
Command hold(bool paused, bool background) {
    Command c = simple(Command::Kind::Hold);
    c.paused = paused;
    c.background = background;
    return c;
}

// The samples are interleaved: frame `i` has its left value at `2 * i` and its right one at `2 * i
// + 1`. A second call on the same mixer goes on where the first one ended.
std::vector<std::int16_t> render(Mixer& m, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    m.render(out.data(), frames);
    return out;
}

// Compares each value with the one two places back, which is the same channel one frame earlier.
// The first frame has nothing before it, so a jump at the very start shows only if the caller puts
// a silent frame in front.
int largest_step(const std::vector<std::int16_t>& s) {
    int step = 0;
    for (std::size_t i = 2; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
    return step;
}

// A clip at 0.5 gives 0.5 * 32767, about 16384, when gain and master are 1. Pan only lowers the
// far side: at 0.5 the left falls to half, 8192, while the right stays at 16384, and at 0 both
// sides are full.
TEST(Mixer, LevelsFollowGainPanAndMaster) {
    ClipBank bank;
    const Clip& half = bank.add("half", constant(0.5f));
    struct Case {
        float gain, pan, master;
        int left, right;
    };
    for (const Case& c : {Case{1, 0, 1, 16384, 16384}, Case{0.5f, 0, 1, 8192, 8192},
                          Case{1, -1, 1, 16384, 0}, Case{1, 0.5f, 1, 8192, 16384},
                          Case{1, 0, 0.25f, 4096, 4096}, Case{1, 0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "gain " << c.gain << " pan " << c.pan << " master "
                                        << c.master);
        Mixer m;
        Command master = simple(Command::Kind::Master);
        master.gain = c.master;
        m.apply(master);
        m.apply(play(1, half, c.gain, c.pan));
        auto out = render(m, 1000);
        // Past the fade-in the level holds.
        EXPECT_NEAR(out[2 * 900], c.left, 2);
        EXPECT_NEAR(out[2 * 900 + 1], c.right, 2);
        // The fade-in starts from silence.
        EXPECT_LT(std::abs(out[0]), 200);
    }
}

// Three voices at 0.6 sum to 1.8, or about 58980, which would wrap to a negative number in 16
// bits. The lower limit is -32767, the mirror of the upper one, not -32768.
TEST(Mixer, SumsClampAtFullScaleInsteadOfWrapping) {
    ClipBank bank;
    // `up` is used after `down` is added, so a reference from `add` must survive later adds.
    const Clip& up = bank.add("up", constant(0.6f));
    const Clip& down = bank.add("down", constant(-0.6f));
    Mixer m;
    for (std::uint32_t v = 1; v <= 3; ++v) m.apply(play(v, up));
    auto out = render(m, 600);
    EXPECT_EQ(out[2 * 500], 32767);
    Mixer n;
    for (std::uint32_t v = 1; v <= 3; ++v) n.apply(play(v, down));
    out = render(n, 600);
    EXPECT_EQ(out[2 * 500], -32767);
}

TEST(Mixer, ManySoundsAtOnceShareTheVoicesNewestFirst) {
    ClipBank bank;
    const Clip& tone = bank.add("tone", constant(0.01f));
    Mixer m;
    const int asked = Mixer::kVoices + 8;
    for (int v = 1; v <= asked; ++v) m.apply(play(static_cast<std::uint32_t>(v), tone));
    EXPECT_EQ(m.busy_voices(), Mixer::kVoices);
    // The newest are heard; the oldest gave their voices up.
    EXPECT_TRUE(m.is_voice_busy(asked));
    EXPECT_FALSE(m.is_voice_busy(1));
    auto out = render(m, 600);
    // Each voice adds about 328, and the tolerance leaves 4 per voice for rounding.
    EXPECT_NEAR(out[2 * 500], std::lrint(Mixer::kVoices * 0.01 * 32767), 4 * Mixer::kVoices);
    // A reset fades them all out and frees every voice.
    m.apply(simple(Command::Kind::Reset));
    // Voices are freed as the fade is rendered, so the count is read after this call.
    out = render(m, 600);
    EXPECT_EQ(m.busy_voices(), 0);
    EXPECT_EQ(out.back(), 0);
    EXPECT_LE(largest_step(out), 32767 / Mixer::kFadeFrames);
}

TEST(Mixer, StartsAndStopsWithoutAClick) {
    ClipBank bank;
    // Full scale at 1 kHz: a sample may move by at most 2*pi*1000/48000 of full scale.
    // It starts at its crest, where a start without a fade would jump to full scale.
    const Clip& tone = bank.add("tone", sine(1000.0, kSecond, std::numbers::pi / 2));
    // At 48000 frames a second this is 4289 + 64 = 4353. The 64 leaves room for rounding and for
    // the fade's own movement.
    const int slope = static_cast<int>(32767 * 2 * std::numbers::pi * 1000 / kSampleRate) + 64;
    // A cycle is 48 frames, and 12 more are rendered before the stop, so the stops come after 12,
    // 149 and 1015 frames. That is 12, 5 and 7 frames past a crest: once at a zero crossing and
    // twice on a high sample.
    for (int stop_at : {0, 137, 1003}) {
        SCOPED_TRACE(stop_at);
        Mixer m;
        m.apply(play(1, tone));
        auto a = render(m, static_cast<std::size_t>(stop_at) + 12);
        m.apply(simple(Command::Kind::Stop, 1));
        auto b = render(m, 2000);
        a.insert(a.end(), b.begin(), b.end());
        a.insert(a.begin(), {0, 0});  // silence before the start
        EXPECT_LE(largest_step(a), slope);
        EXPECT_FALSE(m.is_voice_busy(1));
        EXPECT_EQ(a.back(), 0);
    }
    // A cut clip that stops on a high sample still fades.
    const Clip& loud = bank.add("loud", constant(0.9f));
    Mixer m;
    m.apply(play(1, loud));
    auto a = render(m, 500);
    m.apply(simple(Command::Kind::Stop, 1));
    auto b = render(m, 500);
    a.insert(a.end(), b.begin(), b.end());
    // The clip is constant, so each step comes from the fade alone. A linear fade from full scale
    // moves by 32767 / `kFadeFrames` a frame, and 2 is left for rounding.
    EXPECT_LE(largest_step(a), 32767 / Mixer::kFadeFrames + 2);
}

TEST(Mixer, PauseHoldsPausableVoicesAndTheBackgroundHoldsAll) {
    ClipBank bank;
    // A ramp, so where a voice stands shows in its sample.
    std::vector<float> ramp(kSecond);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / kSecond;
    const Clip& clip = bank.add("ramp", ramp);
    Mixer m;
    // The voices are panned hard to opposite sides, so each channel shows one of them by itself.
    m.apply(play(1, clip, 1, -1));                     // left, pausable
    m.apply(play(2, clip, 1, 1, false, false));        // right, plays through the pause
    render(m, 4800);
    m.apply(hold(true, false));
    auto out = render(m, 4800);
    EXPECT_EQ(out[2 * 4799], 0);       // the pausable one is silent
    EXPECT_GT(out[2 * 4799 + 1], 0);   // the other goes on
    m.apply(hold(true, true));
    out = render(m, 4800);
    EXPECT_EQ(out[2 * 4799 + 1], 0);
    m.apply(hold(false, false));
    out = render(m, 4800);
    // Both resume where they stood: the left one had 0.1 s plus its fade-out behind it.
    const float left = out[2 * 4799] / 32767.0f, right = out[2 * 4799 + 1] / 32767.0f;
    // The left voice played 0.1 s before the pause and 0.1 s after it. The right one also played
    // through the first pause, which makes 0.3 s. The tolerance of 0.02 is 960 frames and takes in
    // the fade-outs.
    EXPECT_NEAR(left, 0.2, 0.02);
    EXPECT_NEAR(right, 0.3, 0.02);
    EXPECT_LE(largest_step(out), 32767 / Mixer::kFadeFrames + 64);
}

TEST(Mixer, PitchLoopsAndEnds) {
    ClipBank bank;
    const Clip& tone = bank.add("tone", sine(500.0, 4800));
    // Counts sign changes in the left channel. `from` is an index into the interleaved samples, so
    // it must be even, and zero counts as positive.
    auto crossings = [](const std::vector<std::int16_t>& s, std::size_t from) {
        int n = 0;
        for (std::size_t i = from + 2; i < s.size(); i += 2) n += (s[i - 2] < 0) != (s[i] < 0);
        return n;
    };
    Mixer m;
    Command c = play(1, tone, 1, 0, true);
    // The clip holds 50 whole cycles, so its end meets its start. The check skips the first 480
    // frames and expects two crossings per cycle over the remaining 0.99 s, or 1980.
    c.pitch = 2.0f;
    m.apply(c);
    auto out = render(m, kSecond);
    // A 500 Hz loop of 0.1 s at double speed: 1 kHz for the whole second.
    EXPECT_NEAR(crossings(out, 2 * 480), 2 * 1000 * 0.99, 20);
    EXPECT_TRUE(m.is_voice_busy(1));

    Mixer once;
    once.apply(play(1, tone));
    // The clip lasts 4800 frames, so it ends halfway through this render and must free its voice
    // without a stop.
    out = render(once, 9600);
    EXPECT_FALSE(once.is_voice_busy(1));
    EXPECT_EQ(out[2 * 9000], 0);
}

TEST(Mixer, BadCommandsChangeNothing) {
    ClipBank bank;
    const Clip& half = bank.add("half", constant(0.5f));
    const Clip& empty = bank.add("empty", {});
    Mixer m;
    m.apply(play(0, half));  // voice 0 is no voice
    m.apply(play(2, empty));
    m.apply(simple(Command::Kind::Stop, 7));
    Command nan = play(3, half);
    nan.gain = std::nanf("");
    nan.pitch = std::nanf("");
    m.apply(nan);
    // The one busy voice is the play whose gain is not a number; the three commands before it
    // leave none.
    EXPECT_EQ(m.busy_voices(), 1);
    auto out = render(m, 600);
    EXPECT_EQ(out[2 * 500], 0);  // a gain that is not a number plays silent
}

TEST(Mixer, RendersAndTakesCommandsWithoutAllocating) {
    ClipBank bank;
    const Clip& tone = bank.add("tone", sine(440.0));
    Mixer m;
    std::vector<std::int16_t> out(2 * 4096);
    DeviceRing ring;
    for (std::uint32_t v = 1; v <= 40; ++v) ring.push(play(v, tone, 0.1f, 0, v % 2 == 0));
    ring.push(hold(true, false));
    ring.push(simple(Command::Kind::Stop, 12));
    // Proves first that the counter works, since an unchanged count would otherwise show nothing.
    const long probe = allocations;
    { std::vector<int> counted(16); }
    ASSERT_GT(allocations, probe) << "the counter sees allocations";
    // Taken after the assertion, so that whatever the test framework allocates is left out of the
    // count.
    const long before = allocations;
    Command c;
    while (ring.pop(c)) m.apply(c);
    for (int i = 0; i < 20; ++i) m.render(out.data(), 4096);
    EXPECT_EQ(allocations, before);
}

TEST(CommandRing, KeepsOrderRefusesWhenFullAndCrossesThreads) {
    CommandRing<8> small;
    // All eight slots can be filled, and the ninth push is refused without disturbing the oldest
    // entry. One pop then makes room for one push.
    for (std::uint32_t v = 1; v <= 8; ++v) EXPECT_TRUE(small.push(simple(Command::Kind::Stop, v)));
    EXPECT_FALSE(small.push(simple(Command::Kind::Stop, 9)));
    Command c;
    ASSERT_TRUE(small.pop(c));
    EXPECT_EQ(c.voice, 1u);
    EXPECT_TRUE(small.push(simple(Command::Kind::Stop, 9)));

    CommandRing<64> ring;
    constexpr std::uint32_t kCount = 100000;
    // The voice number serves as a sequence number, so a lost, repeated or reordered command shows
    // as a mismatch. The reader counts pops whatever they hold, so a mismatch is reported without
    // ending the loop early.
    std::thread reader([&] {
        std::uint32_t expect = 1;
        Command got;
        while (expect <= kCount)
            if (ring.pop(got)) {
                if (got.voice != expect) ADD_FAILURE() << got.voice << " for " << expect;
                ++expect;
            }
    });
    // `v` moves on only after a successful push, so a command refused by a full ring is tried
    // again.
    for (std::uint32_t v = 1; v <= kCount;)
        if (ring.push(simple(Command::Kind::Stop, v))) ++v;
    reader.join();
}

}  // namespace
}  // namespace rr::audio
