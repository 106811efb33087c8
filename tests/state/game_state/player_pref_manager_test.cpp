/*
 * Tests how a PlayerPrefManager gets registered and what its balance operations leave in the
 * store. Managers are made inside scene builders, and a TestEngine loads the scene and runs one
 * frame, so registration and removal of duplicates have happened by the time a test looks. The
 * registered instance is a static shared by the whole program, which is why the fixture resets it
 * around each test. Results are read back through the manager and also from the engine's store by
 * literal key.
 */
#include "state/player_pref_manager.hpp"

#include "engine/run_statics.hpp"
#include "state/balance_keys.hpp"
#include "support/engine_fixture.hpp"

#include <limits>

namespace rr {
namespace {

using platform::Scene;
using testing::TestEngine;

// Registration is process-wide; every test starts from none, engine or not.
class PlayerPrefManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::reset_run_statics(); }
    void TearDown() override { platform::reset_run_statics(); }
};

TEST_F(PlayerPrefManagerTest, SecondInOneSceneRemovesItsObjectAndFirstStaysRegistered) {
    TestEngine t;
    // Set inside the builder and still valid afterwards, because scene_with leaves the scene it
    // built active.
    PlayerPrefManager* first = nullptr;
    t.scene_with([&](Scene& s) {
        first = &s.create("Prefs").add_component<PlayerPrefManager>();
        auto& second = s.create("Prefs2");
        second.add_component<PlayerPrefManager>();
        second.add_child("Label");  // the whole object goes, children included
    });
    EXPECT_EQ(t->find("Prefs2"), nullptr);
    EXPECT_EQ(t->find("Label"), nullptr);
    ASSERT_NE(t->find("Prefs"), nullptr);
    EXPECT_EQ(PlayerPrefManager::Instance().get(), first);
    // Only the manager that registers writes this line; a count of 2 would mean the duplicate had
    // been initialized before its object was removed.
    EXPECT_EQ(t.log().count("initialized PlayerPrefManager"), 1u);
}

TEST_F(PlayerPrefManagerTest, InstanceSearchesTheLoadedSceneWhenEmptyAndFollowsSceneLoads) {
    platform::BuildList list;
    list.add("WithManager", [](Scene& s) { s.create("Prefs").add_component<PlayerPrefManager>(); });
    list.add("Without", [](Scene& s) { s.create("Other"); });
    TestEngine t(std::move(list));
    t.load("WithManager");
    PlayerPrefManager* found = t->find("Prefs")->get_component<PlayerPrefManager>();

    // Clears the registration while the component is still alive in the scene, so the next
    // Instance() has to find it by searching and then store what it found.
    PlayerPrefManager::_instance.reset();
    EXPECT_EQ(PlayerPrefManager::Instance().get(), found);
    EXPECT_EQ(PlayerPrefManager::_instance.get(), found);

    // The manager is not kept across loads: a scene without one leaves nothing registered.
    t.load("Without");
    EXPECT_FALSE(PlayerPrefManager::Instance());
    t.load("WithManager");
    // Loading the scene again builds a new component, so the pointer is fetched anew; `found`
    // belonged to the scene that was unloaded.
    PlayerPrefManager* again = t->find("Prefs")->get_component<PlayerPrefManager>();
    EXPECT_EQ(PlayerPrefManager::Instance().get(), again);
    // One line for each of the two loads of WithManager. The search after the manual reset
    // registers the existing component without initializing it again.
    EXPECT_EQ(t.log().count("initialized PlayerPrefManager"), 2u);
    EXPECT_FALSE(t.log().contains_error(""));
}

TEST_F(PlayerPrefManagerTest, FailedSearchRegistersAStandInThatASceneManagerReplaces) {
    ASSERT_FALSE(platform::Engine::has_current());
    ::testing::internal::CaptureStderr();
    auto stand_in = PlayerPrefManager::Instance();
    // No TestEngine exists yet whose sink could capture the message, so it is read from stderr.
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(stand_in);
    EXPECT_NE(err.find("no engine is running"), std::string::npos) << err;

    TestEngine t;
    // The stand-in stays registered and works on the running engine's store.
    EXPECT_EQ(PlayerPrefManager::Instance().get(), stand_in.get());
    // The setter adds to the stored balance: the new engine's store starts at 0, so 0 + 7 gives 7.
    stand_in->SetGameCoins(7);
    EXPECT_EQ(t->prefs().get_int("Coins"), 7);

    // A scene's own manager is not removed for a stand-in: it takes over.
    t.scene_with([](Scene& s) { s.create("Prefs").add_component<PlayerPrefManager>(); });
    ASSERT_NE(t->find("Prefs"), nullptr);
    EXPECT_EQ(PlayerPrefManager::Instance().get(),
              t->find("Prefs")->get_component<PlayerPrefManager>());
    EXPECT_TRUE(t.logged("initialized PlayerPrefManager"));
}

TEST_F(PlayerPrefManagerTest, BalanceOperationsAddWithoutBounds) {
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        int coins, diamonds, gems;  // stored before
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*op)(PlayerPrefManager&);
        int want_coins, want_diamonds, want_gems;
    };
    // Each operation adds its arguments to what is stored, with no clamping at either end.
    // "Negative reward" starts at 3, 3, 3 and adds -1, -5, 0, giving 2, -2, 3. The last case adds
    // 1 to 2147483647 and expects -2147483648.
    const Case cases[] = {
        {"reward on empty store", 0, 0, 0, [](PlayerPrefManager& m) { m.SetGameReward(5, 1, 2); },
         5, 1, 2},
        {"negative coins go below zero", 4, 0, 0, [](PlayerPrefManager& m) { m.SetGameCoins(-10); },
         -6, 0, 0},
        {"negative reward", 3, 3, 3, [](PlayerPrefManager& m) { m.SetGameReward(-1, -5, 0); }, 2,
         -2, 3},
        {"diamonds only", 1, 2, 3, [](PlayerPrefManager& m) { m.SetGameDiamonds(10); }, 1, 12, 3},
        {"gems only", 1, 2, 3, [](PlayerPrefManager& m) { m.SetGameGems(-3); }, 1, 2, 0},
        {"wraps like a 32-bit value", kMax, 0, 0, [](PlayerPrefManager& m) { m.SetGameCoins(1); },
         std::numeric_limits<std::int32_t>::min(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case gives an empty store and, through its destructor, reset statics.
        // Without that, the manager of one case would still be registered when the next is made.
        TestEngine t;
        PlayerPrefManager* m = nullptr;
        t.scene_with([&](Scene& s) { m = &s.create("Prefs").add_component<PlayerPrefManager>(); });
        auto& prefs = t->prefs();
        // A starting value of 0 is not written, so the key stays absent and the case also covers
        // reading a missing balance as 0.
        if (c.coins) prefs.set_int(prefkeys::kCoins, c.coins);
        if (c.diamonds) prefs.set_int(prefkeys::kDiamonds, c.diamonds);
        if (c.gems) prefs.set_int(prefkeys::kGems, c.gems);
        c.op(*m);
        EXPECT_EQ(m->GetGameCoins(), c.want_coins);
        EXPECT_EQ(m->GetGameDiamonds(), c.want_diamonds);
        EXPECT_EQ(m->GetGameGems(), c.want_gems);
        // The literal names pin the stored keys: if a constant in prefkeys changed its text, the
        // getters above would still agree with it, but these checks would fail.
        EXPECT_EQ(prefs.get_int("Coins"), c.want_coins);
        EXPECT_EQ(prefs.get_int("Diamonds"), c.want_diamonds);
        EXPECT_EQ(prefs.get_int("Gems"), c.want_gems);
    }
}

}  // namespace
}  // namespace rr
