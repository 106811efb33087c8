// The mission's timed steps at time scales other than 1: the countdown, the typing of the
// opening line and the race count wait game time, so they run at half speed at 0.5 and
// stand still at 0, whatever real time goes by.

#include "mission_fixture.hpp"

#include <utf8.h>

#include <functional>

namespace rr {
namespace {

using testing::Mission;

// Long enough to show that something never happens: ten seconds at 60 frames a second.
constexpr int kNever = -1;
constexpr int kLimit = 600;

// Frames run until `changed` holds, or kNever when it did not within kLimit frames.
int frames_until(Mission& m, const std::function<bool()>& changed) {
    for (int n = 1; n <= kLimit; ++n) {
        m.frame();
        if (changed()) return n;
    }
    return kNever;
}

std::size_t typed_units(Mission& m) {
    return utf8::utf8to16(m.dialogue_text()).size();
}

struct ScaleCase {
    double scale;
    int second;  // frames one second of game time takes at 60 frames a second
    int unit;    // frames between two typed units (TypingSpeed 0.05 s)
};

const ScaleCase kScales[] = {{0.5, 120, 6}, {0.0, kNever, kNever}};

TEST(TimeScale, TheCountdownTicksOncePerSecondOfGameTime) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.scale);
        Mission m(1, 5);
        m.open_level();
        m.close_dialogue();
        int left = m.timer().PT;
        ASSERT_NE(frames_until(m, [&] { return m.timer().PT != left; }), kNever);
        m.engine().set_time_scale(c.scale);  // just past a tick
        for (int tick = 0; tick < 2; ++tick) {
            left = m.timer().PT;
            EXPECT_EQ(frames_until(m, [&] { return m.timer().PT != left; }), c.second) << tick;
        }
        // Back at 1, the next tick comes one second after the last one that went.
        m.engine().set_time_scale(1.0);
        left = m.timer().PT;
        EXPECT_EQ(frames_until(m, [&] { return m.timer().PT != left; }), 60);
        EXPECT_FALSE(m.outcome().GameFail->active_self());
    }
}

TEST(TimeScale, TheOpeningLineTypesOneUnitPerTypingSpeedOfGameTime) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.scale);
        Mission m(2, 3);
        ASSERT_FLOAT_EQ(m.dialogue().TypingSpeed, 0.05f);
        m.run(2.0);  // the race set-up starts the line
        ASSERT_EQ(typed_units(m), 1u);
        m.engine().set_time_scale(c.scale);
        for (std::size_t k = 1; k <= 3; ++k) {
            EXPECT_EQ(frames_until(m, [&] { return typed_units(m) != k; }), c.unit) << k;
            if (c.unit == kNever) break;
        }
    }
}

TEST(TimeScale, TheRaceCountStepsOncePerSecondOfGameTime) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.scale);
        Mission m(2, 6);
        m.open_level();
        platform::Text& count = *m.outcome().NoGo;
        m.engine().set_time_scale(c.scale);
        m.close_dialogue();
        for (const char* step : {"2", "3", "Go"}) {
            EXPECT_EQ(frames_until(m, [&] { return count.text == step; }), c.second) << step;
            if (c.second == kNever) break;
        }
        if (c.second != kNever) {
            EXPECT_EQ(frames_until(m, [&] { return !count.enabled(); }), c.second);
            EXPECT_TRUE(m.dialogue().UI->active_self());
        } else {
            EXPECT_EQ(count.text, "1");
            EXPECT_TRUE(count.enabled());
            EXPECT_FALSE(m.dialogue().UI->active_self());
        }
    }
}

}  // namespace
}  // namespace rr
