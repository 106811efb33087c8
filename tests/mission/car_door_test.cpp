// The HUD's live parts: the coin chip showing the stored balance, and the get-in and
// get-out button, shown when the robot stands at the car and while the car is driven,
// doing what walking into the car and parking do.

#include "flow_fixture.hpp"
#include "engine/ui/ui.hpp"
#include "mission/hud.hpp"
#include "mission/trigger_manager.hpp"
#include "state/balance_keys.hpp"
#include "support/engine_fixture.hpp"

#include <glm/geometric.hpp>

namespace rr {
namespace {

using platform::GameObject;
using testing::car;
using testing::kSwitch;
using testing::Mission;
using testing::move_to;
using testing::robot;

bool shown(Mission& m, std::string_view name) {
    return m.obj(name).active_in_hierarchy();
}

bool interactable(Mission& m, std::string_view name) {
    return m.obj(name).get_component<platform::Button>()->interactable;
}

// The robot `metres` to the car's side, beyond its boarding trigger's edge.
void beside_car(Mission& m, float metres) {
    GameObject& c = car(m);
    const glm::vec3 side = c.transform().local_to_world()[0];
    const float half = m.setup().PickUpCarCollider->get_component<platform::BoxCollider>()->size.get().x * 0.5f;
    robot(m).transform().set_position(c.transform().position() +
                                      glm::normalize(side) * (half + metres));
    m.run(0.1);
}

// The first rescue, its opening lines and its first tutorial closed.
void start(Mission& m) {
    m.open_level();
    m.close_dialogue();
    m.run(0.1);
    GameObject& tutorial = m.obj("tutorials[0]");
    if (tutorial.active_in_hierarchy()) ASSERT_TRUE(platform::tap(*tutorial.find_child("OffTutorial")));
}

// The balance is written by the rules, the prize wheel, the shops and the ads: the chip
// shows every change on the next frame, from whichever store the game has then.
TEST(CoinCounter, ShowsTheBalanceAsItIsWrittenAnywhere) {
    testing::TestEngine t;
    platform::Text* text = nullptr;
    t->prefs().set_int(prefkeys::kCoins, 5);
    t.scene_with([&](platform::Scene& s) {
        GameObject& chip = s.create("coins");
        text = &chip.add_component<platform::Text>();
        chip.add_component<CoinCounter>().text = text;
    });
    EXPECT_EQ(text->text, "5");
    t->prefs().set_int(prefkeys::kCoins, 17);
    t.frame();
    EXPECT_EQ(text->text, "17");
    text->text = "mine";
    t->prefs().set_int("Mode", 2);  // another key: the balance is as shown
    t.frame();
    EXPECT_EQ(text->text, "mine");
    auto store = std::make_unique<platform::SettingsStore>();
    store->set_int(prefkeys::kCoins, 40);
    t->set_settings_store(std::move(store));
    t.frame();
    EXPECT_EQ(text->text, "40");
}

TEST(CarDoor, GetInShowsAtTheCarAndBoardsItAsWalkingInDoes) {
    Mission m(1, 0);
    start(m);
    struct Case {
        const char* what;
        float metres;
        bool get_in;
    };
    for (const Case& c : {Case{"far from the car", 12.0f, false}, Case{"at the car", 1.5f, true},
                          Case{"just too far", 3.5f, false}}) {
        SCOPED_TRACE(c.what);
        beside_car(m, c.metres);
        EXPECT_EQ(shown(m, "GetIn"), c.get_in);
        EXPECT_FALSE(shown(m, "GetOut"));
    }
    beside_car(m, 1.5f);
    auto& boarding = *m.setup().PickUpCarCollider->get_component<TriggerManager>();
    ASSERT_TRUE(m.tap("GetIn"));
    EXPECT_EQ(boarding.roboDrivingCheck, 1);
    EXPECT_FALSE(boarding.game_object().active_self());
    EXPECT_TRUE(m.setup().fadePnnel->active_self());
    m.run(0.1);
    EXPECT_FALSE(shown(m, "GetIn")) << "nothing to press behind the fade";
    EXPECT_FALSE(shown(m, "GetOut"));
    m.run(kSwitch);
    EXPECT_FALSE(robot(m).active_self());
    EXPECT_TRUE(m.setup().carObjects[2]->active_self());
    // Driving: the way out shows, usable once the car stands where the robot gets out.
    EXPECT_TRUE(shown(m, "GetOut"));
    EXPECT_FALSE(interactable(m, "GetOut"));
    EXPECT_FALSE(m.tap("GetOut"));
    move_to(m, car(m), "Cube1", 0.1);
    EXPECT_TRUE(interactable(m, "GetOut"));
    ASSERT_TRUE(m.tap("GetOut"));
    EXPECT_TRUE(m.setup().fadePnnel->active_self());
    EXPECT_FALSE(m.setup().parkingImage->game_object().active_self());
    m.run(TriggerManager::kHandOver + 0.1);
    EXPECT_TRUE(robot(m).active_self());
    EXPECT_LT(glm::distance(robot(m).transform().position(),
                            m.setup().RoboPositions[0]->transform().position()),
              1e-3f);
    m.run(kSwitch);
    EXPECT_FALSE(shown(m, "GetOut"));
}

TEST(CarDoor, AskedWhenItCannotItLogsAndChangesNothing) {
    Mission m(1, 0);
    start(m);
    beside_car(m, 12.0f);
    auto& door = *m.obj("UI").get_component<CarDoor>();
    m.log().mark();
    door.GetIn();
    door.GetOut();
    EXPECT_TRUE(m.log().contains("the robot is not at the car", m.log().mark_index()));
    EXPECT_TRUE(m.log().contains("not parked", m.log().mark_index()));
    EXPECT_FALSE(m.setup().fadePnnel->active_self());
    EXPECT_TRUE(robot(m).active_self());
}

TEST(CarDoor, TheRaceHasNoCarToBoard) {
    Mission m(2, 0);
    m.open_level();
    m.run(5.0);
    beside_car(m, 1.0f);
    EXPECT_FALSE(shown(m, "GetIn"));
}

}  // namespace
}  // namespace rr
