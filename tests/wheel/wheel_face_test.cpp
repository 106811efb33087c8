// The reward wheel's face as the screen draws it: at rest, the sector drawn under each
// pointer is the sector that pointer met, and the one the plain fortune wheel paid for.

#include "engine/ui/ui.hpp"
#include "render/frame.hpp"
#include "scenes/build_list.hpp"
#include "scenes/reward_wheel_scene.hpp"
#include "wheel_fixture.hpp"

#include <glm/trigonometric.hpp>

#include <cmath>
#include <map>

namespace rr {
namespace {

using testing::TestEngine;

// Remembers the last sector a pointer's tip met.
class Touched : public platform::Component {
  public:
    // Stays null until a first contact, which the failure message below prints as "nothing". There
    // is no exit handler, so the value outlasts the contact and still names the last sector
    // entered once the wheel has stopped.
    const platform::GameObject* sector = nullptr;
    void on_trigger_enter_2d(platform::Collider& other) override { sector = &other.game_object(); }
};

float direction_on_face(const platform::GameObject& o) {
    // The angle is taken around the world origin, so it is a direction on the face only while the
    // wheel is centred there. Results run from -180 to 180: a tip at (0, 3) gives 90, one at (0,
    // -3) gives -90.
    const glm::vec3 p = o.transform().position();
    return glm::degrees(std::atan2(p.y, p.x));
}

bool same_direction(float a, float b) {
    // Angles a full turn apart count as equal: -90 and 270 differ by 360, which fmod turns into 0.
    // The smaller way round is then taken, so 359.6 and 0.2 are 0.6 apart and match.
    const float d = std::fmod(std::abs(a - b), 360.0f);
    return std::min(d, 360.0f - d) < 1.0f;
}

TEST(WheelFace, TheSectorDrawnUnderThePointerAtRestIsTheSectorPaid) {
    for (int variant = 0; variant < scenes::kWheelVariantCount; ++variant) {
        for (int pick : {0, 4, 7, 11}) {
            SCOPED_TRACE(::testing::Message() << "variant " << variant << ", pick " << pick);
            TestEngine t(scenes::game_build_list(), 50.0);
            scenes::set_wheel_variant(variant);
            t->prefs().set_int("first_time", 1);
            t->prefs().set_int("Coins", 5000);
            t.load(scenes::kRewardWheelSceneName);
            platform::GameObject* games = t->find("Games[" + std::to_string(variant) + "]");
            ASSERT_TRUE(games);
            std::map<Touched*, float> tips;  // and their directions
            // The recorders go on the children with a circle collider, the pointer tips, after the
            // load but before the tap, so that they see the contacts of this turn.
            for (const auto& c : games->children())
                if (c->get_component<platform::CircleCollider2D>())
                    tips[&c->add_component<Touched>()] = direction_on_face(*c);

            // Finds a seed whose first draw is the pick; nothing may draw from the engine between
            // seeding and the click.
            for (std::uint64_t s = 1;; ++s)
                if (platform::Random(s).range(0, 12) == pick) {
                    t->random().seed(s);
                    break;
                }
            ASSERT_TRUE(t->find("TurnButton")->get_component<platform::Button>()->click());
            t.run(4.3);

            render::Frame frame;
            render::capture_frame(*t.operator->(), frame);
            const render::WheelDraw& face = frame.wheel;
            ASSERT_TRUE(face.shown);
            ASSERT_EQ(face.sectors.size(), 12u);
            const platform::GameObject* circle = t->find("Circle");
            ASSERT_TRUE(circle);
            std::size_t lit = 0;
            for (const auto& s : face.sectors) lit += s.lit ? 1 : 0;

            ASSERT_FALSE(face.pointers.empty());
            for (float pointer : face.pointers) {
                // A negative index means that no drawn sector lies under the pointer. Otherwise k
                // is used for both the drawn sector and the Circle's child, which ties the picture
                // to the physics: the two must keep the same order.
                const int k = face.sector_at(pointer);
                ASSERT_GE(k, 0) << "no sector drawn under the pointer at " << pointer;
                const auto& drawn = face.sectors[static_cast<std::size_t>(k)];
                EXPECT_TRUE(drawn.lit);
                for (auto& [tip, at] : tips)
                    if (same_direction(at, pointer))
                        EXPECT_EQ(tip->sector, &circle->child(static_cast<std::size_t>(k)))
                            << "the pointer at " << pointer << " met "
                            << (tip->sector ? tip->sector->name() : "nothing");
                if (variant == 0 && same_direction(pointer, 90.0f)) {
                    // The plain wheel pays the amount on the sector at the top.
                    ASSERT_GT(drawn.labels_end, drawn.labels_begin + 1);
                    // The amount is the sector's second label. The check above makes sure there is
                    // one: with labels_begin at 4, index 5 is read only if labels_end is at least
                    // 6.
                    const std::string amount = face.labels[drawn.labels_begin + 1].text;
                    EXPECT_EQ(t->find("CoinsDeltaText")->get_component<platform::Text>()->text,
                              "+" + amount);
                }
            }
            EXPECT_GE(lit, 1u);
            // Every pointer's sector was found lit above, so this upper bound catches sectors lit
            // with no pointer over them.
            EXPECT_LE(lit, face.pointers.size());
        }
    }
}

TEST(WheelFace, TheFaceTurnsWithTheWheelAndNothingIsLitWhileItTurns) {
    TestEngine t(scenes::game_build_list(), 50.0);
    scenes::set_wheel_variant(1);
    t->prefs().set_int("first_time", 1);
    t->prefs().set_int("Coins", 5000);
    t.load(scenes::kRewardWheelSceneName);
    render::Frame before;
    render::capture_frame(*t.operator->(), before);
    ASSERT_TRUE(before.wheel.shown);
    for (const auto& s : before.wheel.sectors) EXPECT_FALSE(s.lit) << "lit before any turn";
    ASSERT_TRUE(t->find("TurnButton")->get_component<platform::Button>()->click());
    // Stops in mid-turn, well short of the 4.3 seconds the other test allows for coming to rest.
    t.run(1.5);
    render::Frame turning;
    render::capture_frame(*t.operator->(), turning);
    EXPECT_GT(std::abs(turning.wheel.angle - before.wheel.angle), 1.0f);
    // The angle alone could change while the drawing stood still, so a point of the first sector's
    // outline must have moved as well.
    EXPECT_NE(turning.wheel.sectors[0].outline[1], before.wheel.sectors[0].outline[1]);
    for (const auto& s : turning.wheel.sectors) EXPECT_FALSE(s.lit) << "lit while turning";
}

}  // namespace
}  // namespace rr
