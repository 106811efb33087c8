// The fortune wheel: the sector table, the turn on its smootherstep, the turn button, the
// tries, the award's interstitials and the count-ups.

#include "wheel_fixture.hpp"

#include <cmath>

namespace rr {
namespace {

using testing::WheelRig;

// A seed whose first pick of 12 is `index`.
std::uint64_t seed_picking(int index) {
    // Seeds are tried from 1 upwards until one fits. The upper bound of the range is exclusive, so
    // `index` must be 0 to 11; any other value would loop without end.
    for (std::uint64_t s = 1;; ++s)
        if (platform::Random(s).range(0, 12) == index) return s;
}

// Where the face's x axis points.
glm::vec2 face_x(WheelRig& rig) {
    // Rotating the unit x vector shows where the face really points, whole turns removed: at -1980
    // degrees it gives (-1, 0).
    glm::vec3 x = rig.wheel->Circle->transform().rotation() * glm::vec3(1, 0, 0);
    return {x.x, x.y};
}

// Turns once with the given pick, charged to the store as the turn button does, and lets
// the turn end.
void turn(WheelRig& rig, int pick, double fps = 50.0) {
    // Seeding right before TurnWheel makes the turn's draw the first one after the seed, which is
    // what seed_picking searched for. The 4.1 s run outlasts the 4 s turn, so the award has been
    // paid on return.
    rig.t->random().seed(seed_picking(pick));
    rig.wheel->TurnWheel();
    rig.manager->TaptoSpin();
    ASSERT_TRUE(rig.wheel->_isStarted);
    rig.t->run_for(4.1, fps);
    ASSERT_FALSE(rig.wheel->_isStarted);
}

// The final angle is five full turns plus 30 degrees for each sector up to and including the pick:
// pick 0 gives -(1800 + 30) = -1830, pick 11 gives -(1800 + 360) = -2160. The rest is what remains
// after whole turns, -30 and 0 here.
TEST(FortuneWheel, EveryPickEndsFiveTurnsOnAndRestsOnTheSectorItPays) {
    const struct {
        float final_angle, rest;
        int coins;
    } table[] = {{-1830, -30, 100},  {-1860, -60, 300},  {-1890, -90, 700},  {-1920, -120, 100},
                 {-1950, -150, 200}, {-1980, -180, 900}, {-2010, -210, 100}, {-2040, -240, 300},
                 {-2070, -270, 500}, {-2100, -300, 100}, {-2130, -330, 200}, {-2160, 0, 1000}};
    for (int pick = 0; pick < 12; ++pick) {
        SCOPED_TRACE(pick);
        // A new rig for each pick starts again at angle 0 with 1000 coins, which the table's
        // figures assume.
        WheelRig rig;
        turn(rig, pick);
        EXPECT_EQ(rig.wheel->_finalAngle, table[pick].final_angle);
        EXPECT_EQ(rig.wheel->_startAngle, table[pick].rest);
        // Start, cost and award: pick 2 ends on 1000 - 300 + 700 = 1400.
        EXPECT_EQ(rig.wheel->CurrentCoinsAmount, 1000 - 300 + table[pick].coins);
        EXPECT_EQ(rig.wheel->CoinsDeltaText->text, "+" + std::to_string(table[pick].coins));
        EXPECT_EQ(FortuneWheelManager::award_for(table[pick].rest), table[pick].coins);
    }
    // An angle that matches no sector pays the fallback of 300, while -30.9 loses its fraction
    // first and pays as -30.
    EXPECT_EQ(FortuneWheelManager::award_for(-45.0f), 300) << "an angle off the table";
    EXPECT_EQ(FortuneWheelManager::award_for(-30.9f), 100) << "truncated";
}

// The last frame usually oversteps 4 s, so both the clock and the angle have to be held at their
// end values for the exact comparisons below to hold. Pick 5 ends on -(1800 + 180) = -1980.
TEST(FortuneWheel, TheTurnEndsExactlyOnItsFinalAngleAtAnyFrameRate) {
    for (double fps : {7.0, 24.0, 50.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        WheelRig rig({}, fps);
        rig.t->random().seed(seed_picking(5));
        rig.wheel->TurnWheel();
        double elapsed = 0;
        float last = 0.0f;
        while (rig.wheel->_isStarted) {
            rig.t.frame();
            elapsed += 1.0 / fps;
            // The small margin allows for float rounding near the ends of the curve, where the
            // angle hardly moves.
            EXPECT_LE(rig.wheel->shown_angle(), last + 1e-3f) << "always towards negative angles";
            last = rig.wheel->shown_angle();
        }
        EXPECT_GT(elapsed, 4.0 - 1e-6);
        EXPECT_LE(elapsed, 4.0 + 1.0 / fps + 1e-9) << "ends in the frame that passes 4 s";
        EXPECT_EQ(rig.wheel->shown_angle(), -1980.0f);
        EXPECT_NEAR(face_x(rig).x, -1.0f, 1e-5f) << "-1980 degrees is half a turn";
        EXPECT_NEAR(face_x(rig).y, 0.0f, 1e-5f);
        EXPECT_EQ(rig.wheel->_currentLerpRotationTime, 4.0f);
    }
}

// The second turn goes from -30 to -2160, so it covers 2130 degrees and not 2160.
TEST(FortuneWheel, ItIsFastestHalfwayAndTheNextTurnStartsWhereTheLastRested) {
    WheelRig rig;
    turn(rig, 0);  // rests at -30
    rig.t->random().seed(seed_picking(11));
    rig.wheel->TurnWheel();
    rig.t.frame();
    EXPECT_NEAR(rig.wheel->shown_angle(), -30.0f, 0.01f) << "no jump back to 0";
    // With the frame above this makes 2.0 s, the middle of the turn, so the next frame measures
    // the top speed: 2130 x 1.875 / 4 / 50 is about 19.97 degrees.
    rig.t.run(1.98);
    const float before = rig.wheel->shown_angle();
    rig.t.frame();
    const float mid_step = before - rig.wheel->shown_angle();
    // Smootherstep's slope at its middle is 1.875: 2130 degrees in 4 s, a 50th of a second.
    EXPECT_NEAR(mid_step, 2130.0f * 1.875f / 4.0f / 50.0f, 0.5f);
    rig.t.run(2.1);
    EXPECT_EQ(rig.wheel->shown_angle(), -2160.0f);
    // -2160 is six whole turns, so the wheel rests on 0 and not on -360.
    EXPECT_EQ(rig.wheel->_startAngle, 0.0f);
}

// The button's state and its faded picture follow the wheel's amount and are brought up to date by
// a frame, hence the frame run before each check.
TEST(FortuneWheel, TheTurnButtonIsUsableOnlyAtRestWithTheCostCovered) {
    WheelRig::Options o;
    o.stored.coins = 300;  // exactly the cost
    WheelRig rig(o);
    auto* image = rig.wheel->TurnButton->game_object().get_component<platform::Image>();
    EXPECT_TRUE(rig.wheel->TurnButton->interactable);
    EXPECT_EQ(image->color.a, 1.0f);
    rig.t->random().seed(seed_picking(2));
    // TurnWheel goes first, as in turn(), while the 300 coins are still uncharged; TaptoSpin then
    // brings the amount down to 0.
    rig.wheel->TurnButton->add_listener([&] {
        rig.wheel->TurnWheel();
        rig.manager->TaptoSpin();
    });
    ASSERT_TRUE(rig.wheel->TurnButton->click());
    EXPECT_EQ(rig.wheel->CurrentCoinsAmount, 0) << "a balance equal to the cost may turn";
    EXPECT_EQ(rig.wheel->CoinsDeltaText->text, "-300");
    rig.t.frame();
    EXPECT_FALSE(rig.wheel->TurnButton->interactable);
    EXPECT_EQ(image->color, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_FALSE(rig.wheel->TurnButton->click()) << "no second turn while turning";
    rig.t.run(4.1);
    // Nothing was left after the charge, so the balance is pick 2's award alone.
    EXPECT_EQ(rig.wheel->CurrentCoinsAmount, 700);
    EXPECT_TRUE(rig.wheel->TurnButton->interactable);
    // One coin short of the cost.
    rig.wheel->CurrentCoinsAmount = 299;
    rig.t.frame();
    EXPECT_FALSE(rig.wheel->TurnButton->interactable);
    EXPECT_EQ(image->color.a, 0.5f);
}

TEST(FortuneWheel, TheChangeTextShowsForASecond) {
    WheelRig rig;
    rig.wheel->TurnWheel();
    auto& delta = rig.wheel->CoinsDeltaText->game_object();
    EXPECT_TRUE(delta.active_self());
    rig.t.run(0.98);
    EXPECT_TRUE(delta.active_self());
    rig.t.run(0.04);
    EXPECT_FALSE(delta.active_self());
    rig.t.run(3.0);
    EXPECT_TRUE(delta.active_self()) << "the award shows its own";
    EXPECT_EQ(rig.wheel->CoinsDeltaText->text.front(), '+');
    rig.t.run(1.05);
    EXPECT_FALSE(delta.active_self());
}

// The award looks at the count before raising it, and an even count brings the interstitial. Five
// awards find 0 to 4, so those finding 0, 2 and 4 bring one, and the count then stands at 1, 3 and
// 5.
TEST(FortuneWheel, EverySecondAwardFromTheFirstBringsAnInterstitial) {
    WheelRig::Options o;
    o.tries = 5;
    WheelRig rig(o);
    for (int i = 0; i < 5; ++i) {
        // Tops up the wheel's own amount so that no turn is refused for lack of coins, whatever
        // the earlier sectors paid.
        rig.wheel->CurrentCoinsAmount = 1000;
        turn(rig, i);
        rig.note_interstitial();
    }
    // Noted after the award has counted: 1, 3 and 5.
    EXPECT_EQ(rig.interstitials, (std::vector<int>{1, 3, 5}));
    EXPECT_TRUE(rig.t.logged("SpinCount   0"));
    EXPECT_TRUE(rig.t.logged("SpinCount   4"));
    EXPECT_FALSE(rig.t.logged("SpinCount   1"));
    EXPECT_EQ(rig.wheel->SpinCount, 5);
}

// A try is taken a second after the spin, not at once. Spins 0.5 s apart fall within one such wait
// and cost one try of three; at 1.5 s the first has been taken before the second spin, so two go.
TEST(Tries, TurnsWithinASecondShareATry) {
    for (double apart : {0.5, 1.5}) {
        SCOPED_TRACE(apart);
        WheelRig rig;
        rig.tries->OnSpin();
        rig.t.run(apart);
        rig.tries->OnSpin();
        rig.t.run(2.0);
        EXPECT_EQ(rig.tries->Tries, apart < 1.0 ? 2 : 1);
    }
}

// 299 is one coin below the cost. The count still reads 3 straight after the call, as the try goes
// only when the second has passed.
TEST(Tries, TooFewCoinsTurnNothingButStillTakeTheTry) {
    WheelRig::Options o;
    o.stored.coins = 299;
    WheelRig rig(o);
    rig.wheel->TurnWheel();
    EXPECT_FALSE(rig.wheel->_isStarted);
    EXPECT_EQ(rig.wheel->CurrentCoinsAmount, 299);
    EXPECT_EQ(rig.tries->Tries, 3);
    rig.t.run(1.05);
    EXPECT_EQ(rig.tries->Tries, 2);
}

// The single try is used up during the first turn, which runs for 4.1 s. The later 1.5 s would
// show a delayed deduction from the refused turn, which must not take the count below 0.
TEST(Tries, WithNoTryLeftThePanelOpensAndNothingElseChanges) {
    WheelRig::Options o;
    o.tries = 1;
    WheelRig rig(o);
    turn(rig, 3);
    const int coins = rig.wheel->CurrentCoinsAmount;
    rig.wheel->TurnWheel();
    EXPECT_TRUE(rig.wheel->NotEnoughTries->active_self());
    EXPECT_FALSE(rig.wheel->_isStarted);
    EXPECT_EQ(rig.wheel->CurrentCoinsAmount, coins);
    rig.t.run(1.5);
    EXPECT_EQ(rig.tries->Tries, 0);
    rig.tries->ResetTries();
    EXPECT_EQ(rig.tries->Tries, 1);
    EXPECT_TRUE(rig.t.logged("Analytics: logLevelStarted:Spin:GetFreeTurn"));
}

// A count-up runs for half a second in a straight line. After 0.24 s it is 48 percent through, so
// 1000 to 2000 reads 1480.
TEST(CountUp, CountsFromThePreviousAmountAndTheLastToFinishLeavesTheValue) {
    WheelRig rig;
    FortuneWheelManager& w = *rig.wheel;
    w.PreviousCoinsAmount = 1000;
    w.CurrentCoinsAmount = 2000;
    rig.manager->start_sequence("UpdateCoinsAmount", w.UpdateCoinsAmount());
    rig.t.run(0.24);  // written at 0 s as it started, then at the end of each frame
    EXPECT_EQ(w.CurrentCoinsText->text, "1480");
    // A prize meanwhile: both count-ups read the new amounts every frame.
    w.PreviousCoinsAmount = 1500;
    w.CurrentCoinsAmount = 2500;
    // This one is started on the wheel while the manager's is still running, so the two write the
    // same text side by side. It writes its starting amount at once, before a frame has passed.
    w.start_sequence("UpdateCoinsAmount", w.UpdateCoinsAmount());
    EXPECT_EQ(w.CurrentCoinsText->text, "1500");
    rig.t.frame();  // the first writes 2020, then the later one 1540
    EXPECT_EQ(w.CurrentCoinsText->text, "1540") << "the later one wrote last";
    rig.t.run(0.3);  // the first one has finished
    // The one that finishes first moves the previous amount up to the current one. The other reads
    // both every frame, so from then on it counts from 2500 to 2500 and cannot take the text back
    // down.
    EXPECT_EQ(w.PreviousCoinsAmount, 2500);
    rig.t.run(0.3);
    EXPECT_EQ(w.CurrentCoinsText->text, "2500");
}

}  // namespace
}  // namespace rr
