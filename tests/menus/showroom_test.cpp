// The vehicle showroom on its real builder: the first visit, buying, the timed dialogue,
// both ends of the list and the neighbouring scenes.

#include "menus/truck_selection_script.hpp"
#include "scenes/gun_selection_scene.hpp"
#include "scenes/level_scene.hpp"
#include "scenes/showroom_scene.hpp"
#include "screens_fixture.hpp"

namespace rr {
namespace {

using menus::TruckSelectionScript;

class Showroom : public testing::MenuScreens {
  protected:
    void open() { t.load("Showroom"); }
    TruckSelectionScript& screen() {
        // Looked up again on each call, since a test that opens the showroom a second time gets a
        // new component and an old reference would dangle.
        return *at("TruckSelectionScript").get_component<TruckSelectionScript>();
    }
    // A truck's object name is also its ownership key in the preferences, so the tests use these
    // names both to find the model and to read or write who owns it.
    std::vector<std::string> truck_names() {
        std::vector<std::string> names;
        for (auto& o : screen().Trucks) names.push_back(o->name());
        return names;
    }
    // The lock, the price tag and the unlock button go together, and the select button is their
    // opposite, so one flag describes the whole display.
    void expect_owned_display(bool owned) {
        EXPECT_EQ(shown("LockImg"), !owned);
        EXPECT_EQ(shown("priceTag"), !owned);
        EXPECT_EQ(shown("UnlockGun"), !owned);
        EXPECT_EQ(shown("SelectButton"), owned);
    }
};

TEST_F(Showroom, AFreshInstallationOwnsOnlyTheFirstTruck) {
    open();
    const auto names = truck_names();
    ASSERT_GE(names.size(), 3u);
    // The default of -1 tells a key that was never written from a stored 0. The other trucks must
    // have no key at all.
    EXPECT_EQ(t->prefs().get_int(names[0], -1), 1);
    for (std::size_t i = 1; i < names.size(); ++i)
        EXPECT_FALSE(t->prefs().has_key(names[i])) << names[i];
    EXPECT_TRUE(shown(names[0]));
    EXPECT_FALSE(shown("LeftClickMethod"));
    EXPECT_TRUE(shown("RightClickMethod"));
    expect_owned_display(true);
    EXPECT_EQ(screen().Music->volume, 0.0f);  // "Sounds" is never written
    EXPECT_EQ(t->time_scale(), 1.0);

    t->prefs().set_int("Coins", 75);
    // The label follows a balance written elsewhere once a frame has run.
    t.frame();
    EXPECT_EQ(text("CoinText").text, "75");
    tap("RightClickMethod");
    expect_owned_display(false);
    EXPECT_EQ(text("priceTag/LockInfo").text, std::to_string(screen().UnlockPrice[1]) + " $");
    EXPECT_TRUE(shown("specs[1]"));
    EXPECT_FALSE(shown("specs[0]"));
}

TEST_F(Showroom, OneCoinShortShowsTheDialogueForFiveSecondsAndExactlyThePriceBuys) {
    open();
    tap("RightClickMethod");
    const int price = screen().UnlockPrice[1];
    const std::string key = truck_names()[1];
    // One below the price and then exactly the price pin the comparison: an equal balance must be
    // enough.
    t->prefs().set_int("Coins", price - 1);
    tap("UnlockGun");
    EXPECT_TRUE(shown("InsufficientCashDialogue"));
    EXPECT_EQ(t->prefs().get_int("Coins"), price - 1);
    EXPECT_EQ(t->prefs().get_int(key), 0);
    // The two runs check at 4.9 and 5.1 seconds, either side of the five second limit.
    t.run(4.9);
    EXPECT_TRUE(shown("InsufficientCashDialogue"));
    t.run(0.2);
    EXPECT_FALSE(shown("InsufficientCashDialogue"));

    t->prefs().set_int("Coins", price);
    tap("UnlockGun");
    EXPECT_EQ(t->prefs().get_int("Coins"), 0);
    EXPECT_EQ(t->prefs().get_int(key), 1);
    expect_owned_display(true);  // at once
    EXPECT_FALSE(shown("InsufficientCashDialogue"));

    // The dialogue's own button closes it before its time.
    tap("RightClickMethod");
    // The purchase left the balance at 0, so the third truck brings the dialogue up again.
    tap("UnlockGun");
    tap("InsufficientCashDialogue/Ok");
    EXPECT_FALSE(shown("InsufficientCashDialogue"));
}

TEST_F(Showroom, TheArrowsHideAtTheEndsAndGoNoFurther) {
    open();
    auto& s = screen();
    // Taken from the list, so the walk fits however many trucks there are: with five, four taps
    // lead from index 0 to index 4.
    const int last = static_cast<int>(s.Trucks.size()) - 1;
    for (int i = 0; i < last; ++i) tap("RightClickMethod");
    EXPECT_EQ(s.counter, last);
    EXPECT_FALSE(shown("RightClickMethod"));
    EXPECT_TRUE(shown("LeftClickMethod"));
    s.RightClickMethod();  // a call past the end changes nothing
    EXPECT_EQ(s.counter, last);
    EXPECT_TRUE(shown(truck_names()[static_cast<std::size_t>(last)]));

    for (int i = 0; i < last; ++i) tap("LeftClickMethod");
    EXPECT_EQ(s.counter, 0);
    EXPECT_FALSE(shown("LeftClickMethod"));
    EXPECT_TRUE(shown("RightClickMethod"));
    // Called directly because the arrow is hidden here and there is no button to tap.
    s.LeftClickMethod();
    EXPECT_EQ(s.counter, 0);
    EXPECT_TRUE(shown(truck_names()[0]));
}

TEST_F(Showroom, SelectAndBackLandOnTheNeighboursInBuildOrder) {
    // Both buttons are expected to go to the neighbouring build index, so these checks stop the
    // test early if the scene order changes.
    ASSERT_EQ(scenes::kShowroomIndex - 1, scenes::kGunSelectionIndex);
    ASSERT_EQ(scenes::kShowroomIndex + 1, scenes::kLevelSelectionIndex);
    struct Case {
        const char* tap;
        const char* scene;
    };
    for (const Case c : {Case{"SelectButton", "LEVEL"}, Case{"BackBtn", "GunSelection"}}) {
        SCOPED_TRACE(c.tap);
        // 7 is no choice made here, so Back must leave it as it is while Select replaces it with
        // 1, the index of the second truck.
        t->prefs().set_int("Bike", 7);
        open();
        tap("RightClickMethod");
        // Ownership is written straight to the store while the truck is on display. Stepping away
        // and back makes the screen read it again.
        t->prefs().set_int(truck_names()[1], 1);
        tap("LeftClickMethod");
        tap("RightClickMethod");  // the second truck, now owned
        tap(c.tap);
        // The tap itself swaps the trucks for the loading picture. The new scene is active only
        // after the next frame.
        EXPECT_FALSE(shown("Trucks"));
        EXPECT_TRUE(shown("loading"));
        t.frame();
        EXPECT_EQ(scene(), c.scene);
        EXPECT_EQ(t->prefs().get_int("Bike"), std::string(c.tap) == "SelectButton" ? 1 : 7);
    }
}

TEST_F(Showroom, LoadSceneWaitsASecondOfGameTimeThenLoadsInTheBackground) {
    open();
    tap("MainMenu");
    t.run(0.9);
    EXPECT_EQ(scene(), "Showroom");
    // With game time stopped, two more seconds must not use up the wait. After it resumes, 0.9 and
    // 0.3 seconds add up to 1.2, past the one second mark.
    t->set_time_scale(0);
    t.run(2.0);
    EXPECT_EQ(scene(), "Showroom");
    t->set_time_scale(1);
    t.run(0.3);
    EXPECT_EQ(scene(), "MainMenu");

    // A scene that is not in the build is logged and the showroom stays.
    open();
    screen().LoadScene("Nowhere");
    // Long enough for the one second wait to end, as the load is tried, and the error logged, only
    // after it.
    t.run(1.5);
    EXPECT_EQ(scene(), "Showroom");
    EXPECT_TRUE(t.logged_error("Scene 'Nowhere' couldn't be loaded"));
}

}  // namespace
}  // namespace rr
