// The real reward-wheel scene: its way in and out, a spin of each kind of variant from the
// turn button to the stored balances, and a face, "+N" and counters that show what is paid.

#include "scenes/reward_wheel_scene.hpp"
#include "engine/ui/ui_touch.hpp"
#include "support/screen_layout.hpp"
#include "scenes/build_list.hpp"
#include "wheel/small_components.hpp"
#include "wheel_fixture.hpp"

namespace rr {
namespace {

using testing::Balances;
using testing::TestEngine;

// One visit to the wheel scene. The variant, the flags, the balances and the seed are all set
// before the load, because the scene reads them, and may draw random prizes, while it opens.
// manager and wheel point into the loaded scene, so they are of use only while that scene is the
// active one.
struct Visit {
    explicit Visit(int variant, Balances stored = {5000, 0, 0}, std::uint64_t seed = 9)
        : t(scenes::game_build_list(), 50.0) {
        scenes::set_wheel_variant(variant);
        auto& p = t->prefs();
        p.set_int("first_time", 1);
        p.set_int("Coins", stored.coins);
        p.set_int("Diamonds", stored.diamonds);
        p.set_int("Gems", stored.gems);
        t->random().seed(seed);
        t.load(scenes::kRewardWheelSceneName);
        manager = Coins_manager::instance.get();
        wheel = manager->FortuneWheelManager.get();
    }

    // A missing button throws and so fails the test with its name. find passes over inactive
    // objects, so a button on a closed panel counts as missing until the panel has been opened.
    platform::Button& button(std::string_view name) {
        platform::GameObject* o = t->find(name);
        if (!o) throw std::runtime_error("no button " + std::string(name));
        return *o->get_component<platform::Button>();
    }
    Balances stored() {
        auto& p = t->prefs();
        return {p.get_int("Coins", 0), p.get_int("Diamonds", 0), p.get_int("Gems", 0)};
    }
    // Taps the turn button with the fortune wheel's pick forced, and waits for the rest.
    void spin(int pick) {
        // Tries seeds 1, 2, 3 and so on until the first range(0, 12) drawn from one gives the
        // pick, then puts the game's engine at that seed right before the tap. This works only
        // while the wheel's pick is the first draw after the click; a draw added ahead of it would
        // send the wheel elsewhere.
        for (std::uint64_t s = 1;; ++s)
            if (platform::Random(s).range(0, 12) == pick) {
                t->random().seed(s);
                break;
            }
        // A failed ASSERT leaves spin but not the calling test, so failures after this one may
        // simply follow from a wheel that never turned.
        ASSERT_TRUE(button("TurnButton").click());
        t.run(4.3);
    }

    TestEngine t;
    Coins_manager* manager = nullptr;
    FortuneWheelManager* wheel = nullptr;
    // The interstitials the mini-game ad component has asked the facade for.
    std::size_t interstitials() { return t.log().count("ShowInterstitial"); }
};

TEST(RewardWheelScene, OpensOnTheVariantAskedForAndStaysWithoutLoadingItselfAgain) {
    Visit v(3);
    // The pointer itself is kept because a name or build index would look the same after a reload;
    // two seconds later the active scene must still be this object.
    platform::Scene* scene = v.t->active_scene();
    EXPECT_EQ(scene->build_index(), scenes::kRewardWheelBuildIndex);
    v.t.run(2.0);
    EXPECT_EQ(v.t->active_scene(), scene);
    // find sees active objects only, so exactly one hit among the variants means that the other
    // games are switched off.
    for (int i = 0; i < scenes::kWheelVariantCount; ++i)
        EXPECT_EQ(v.t->find("Games[" + std::to_string(i) + "]") != nullptr, i == 3) << i;
    EXPECT_EQ(v.wheel->CurrentCoinsText->text, "5000");
    EXPECT_TRUE(v.t->find("panel"));
    ASSERT_TRUE(v.button("on_go").click());
    EXPECT_FALSE(v.t->find("panel"));
    EXPECT_TRUE(v.t.logged("Analytics: logLevelStarted:Spin:GO"));
}

TEST(RewardWheelScene, HandlingElsewhereOpensTheWheelBeforeItsFirstFrame) {
    platform::BuildList list = scenes::game_build_list();
    // The added scene holds nothing but a Handling component, so the change to the wheel can only
    // come from that component. Right after the load the scene is still "Elsewhere"; a single
    // frame brings the wheel, and ten more must not move on from it.
    list.add(9, "Elsewhere",
             [](platform::Scene& s) { s.create("Handling").add_component<Handling>(); });
    TestEngine t(std::move(list), 50.0);
    t.load("Elsewhere");
    EXPECT_EQ(t->active_scene()->name(), "Elsewhere");
    t.frame();
    EXPECT_EQ(t->active_scene()->name(), scenes::kRewardWheelSceneName);
    t.frames(10);
    EXPECT_EQ(t->active_scene()->name(), scenes::kRewardWheelSceneName);
}

TEST(RewardWheelScene, BackCancelAndTheFreeTurnPanelsMenuButtonReturnToTheMainMenu) {
    for (const char* way : {"swtich(1)", "swtichCancel(1)", "LoadScene(1)"}) {
        SCOPED_TRACE(way);
        Visit v(0);
        // This button sits on the free-turn panel, which starts closed, so the panel has to be
        // opened before button() can find it. The other two ways out are on show from the start.
        if (std::string(way) == "LoadScene(1)") {
            ASSERT_TRUE(v.button("OpenGetFreeTurn").click());
        }
        ASSERT_TRUE(v.button(way).click());
        // The click only asks for the scene; the change is checked after a frame has run. From
        // here v.manager and v.wheel belong to the scene that was left and must not be used.
        v.t.frame();
        EXPECT_EQ(v.t->active_scene()->build_index(), 1);
        EXPECT_EQ(v.t->active_scene()->name(), "MainMenu");
        EXPECT_EQ(v.t.logged("Analytics: logLevelStarted:Spin:Cancel"),
                  std::string(way) == "swtichCancel(1)");
    }
}

TEST(RewardWheelScene, ASinglePointerPaysOnceForTheSectorTheWheelStoppedAt) {
    for (int pick = 0; pick < 12; ++pick) {
        SCOPED_TRACE(pick);
        Visit v(1);  // coins or nothing
        v.spin(pick);
        const int rest = static_cast<int>(v.wheel->_startAngle);
        // The rest angle is zero or negative, in degrees, and a sector spans 30 of them: a rest at
        // -90 gives 90 / 30 = sector 3.
        const int sector = -rest / 30;
        const std::string tag = scenes::kSectorTags[static_cast<std::size_t>(sector)];
        EXPECT_EQ(v.t.log().count("Spin Count  "), 1u) << "one contact per turn";
        EXPECT_TRUE(v.t.logged("Spin Count  1")) << "after the wheel's own award";
        const auto lines = v.t.log().lines();
        bool tag_logged = false;
        // The pointer logs the tag on the line right after its spin count, so the pair is matched
        // by position. Writing the bound as i + 1 < size keeps lines[i + 1] in range and also
        // copes with an empty log, where size - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].text == "Spin Count  1") tag_logged = lines[i + 1].text == tag;
        EXPECT_TRUE(tag_logged) << "the pointer met " << tag;
        // Measured from the balance after the 300 charge: a store of 4950 means 4950 - 4700 = 250
        // paid. A coin prize lies between 100 and 1499, both included, and any other tag must
        // leave the difference at 0.
        const int paid = v.stored().coins - (5000 - 300);
        if (tag == "Coins") {
            EXPECT_GE(paid, 100);
            EXPECT_LE(paid, 1499);
        } else {
            EXPECT_EQ(paid, 0);
        }
        // The artwork under the pointer names the prize the pointer paid by.
        auto* face = v.t->find("Sector" + std::to_string(sector));
        ASSERT_TRUE(face);
        auto* art = face->find_child("Artwork")->find_child("Prize");
        EXPECT_TRUE(art->active_in_hierarchy());
        EXPECT_EQ(art->get_component<platform::Text>()->text, tag);
        EXPECT_EQ(v.wheel->SpinCount, 2);
    }
}

TEST(RewardWheelScene, TheTwoPointerWheelComparesOppositeSectorsAndSpinsForFifty) {
    Visit v(4);
    // The charge and both tags are in place once the wheel rests, while the gems come from a
    // comparison that runs about a second later. That is why the strings are checked before the
    // extra second and the gems after it.
    v.spin(2);  // rests at -90: sector 3 on top, sector 9 below, both "Jewels"
    EXPECT_EQ(v.stored().coins, 5000 - 50);
    EXPECT_EQ(v.manager->string1, "Jewels");
    EXPECT_EQ(v.manager->string2, "Jewels");
    v.t.run(1.0);
    EXPECT_EQ(v.stored().gems, 10);
    EXPECT_EQ(v.wheel->SpinCount, 2);
    v.t.run(3.0);
    EXPECT_EQ(v.interstitials(), 2u) << "the wheel's first award and the comparison at count 1";
}

// Wherever the two-pointer wheel stops, the pointers meet two different prizes (nothing)
// or one of the prizes the comparison names: gems, coins, or a gift of one of the three.
TEST(RewardWheelScene, TheTwoPointerWheelsOppositeSectorsAreEitherAPrizeOrNothing) {
    for (int pick = 0; pick < 12; ++pick) {
        SCOPED_TRACE(pick);
        Visit v(4, {5000, 0, 0});
        v.spin(pick);
        v.t.run(1.2);
        // The remainder folds a full turn back to sector 0. The lower pointer is half a wheel
        // away: with 9 on top, (9 + 6) % 12 gives 3 below.
        const int sector = (-static_cast<int>(v.wheel->_startAngle) / 30) % 12;
        const std::string top = scenes::kSectorTags[static_cast<std::size_t>(sector)];
        const std::string bottom = scenes::kSectorTags[static_cast<std::size_t>((sector + 6) % 12)];
        EXPECT_EQ(v.manager->string1, top);
        EXPECT_EQ(v.manager->string2, bottom);
        const Balances b = v.stored();
        // Coins count as won only above 4950, the balance once the 50 for the turn is gone;
        // diamonds and gems start at 0, so any amount is a win.
        const bool coins = b.coins > 5000 - 50, gems = b.gems > 0, diamonds = b.diamonds > 0;
        if (top != bottom) {
            EXPECT_FALSE(coins || gems || diamonds) << top << " against " << bottom;
        } else if (top == "Jewels") {
            EXPECT_TRUE(gems && !coins && !diamonds);
        } else if (top == "Coins") {
            EXPECT_TRUE(coins && !gems && !diamonds);
        } else {
            EXPECT_EQ(top, "Gift") << "no other pair may meet itself";
            // A gift pays one kind picked at random, so the three flags are added up: a sum of 0
            // would be an empty gift and 2 a double one.
            EXPECT_EQ(int(coins) + int(gems) + int(diamonds), 1);
        }
    }
}

TEST(RewardWheelScene, TheNativePluginsCompletedVideoReachesTheOpenPanelsButtonsThroughTheFacade) {
    Visit v(0);
    platform::GameObject* facade = v.t->find("PlexmorAds");
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->send_message("onRewardedVideoAdCompleted"), 1);
    EXPECT_FALSE(v.t->find("ExchnageCoinsButton")) << "no panel open: nothing to enable";
    ASSERT_TRUE(v.button("OpenExchangeCoins").click());
    // Fetched after the panel opens, since button() would throw before. The first completed video
    // came while the panel was closed and left no credit behind: the button still starts disabled
    // and needs a second video.
    auto& exchange = v.button("ExchnageCoinsButton");
    EXPECT_FALSE(exchange.interactable);
    // The mark leaves the first message's output out of the count, so the two lines expected below
    // belong to this message alone.
    v.t.log().mark();
    facade->send_message("onRewardedVideoAdCompleted");
    const auto lines = v.t.log().since_mark();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Native Callabcks onRewardedVideoAdCompleted");
    EXPECT_EQ(lines[1].text,
              "Native Callabcks onRewardedVideoAdCompleted ExchnageCoinsButton Active");
    EXPECT_TRUE(exchange.interactable);
}

TEST(RewardWheelScene, TheTurnButtonOpensTheCoinsPanelWhenTheBalanceIsShort) {
    Visit v(2, {250, 0, 0});
    auto& turn = v.button("TurnButton");
    EXPECT_FALSE(turn.interactable);
    // click() refuses a button that is not interactable, so the flag is forced to reach the
    // wheel's own balance check. No frame may run between this line and the click, or the wheel
    // could disable the button again.
    turn.interactable = true;  // the store lost coins since the last frame
    ASSERT_TRUE(turn.click());
    EXPECT_FALSE(v.wheel->_isStarted);
    EXPECT_TRUE(v.t->find("No_Enough_Coins"));
    auto* text = v.t->find("pop_up_text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->get_component<platform::Text>()->text,
              "Not enough coins for a spin. Exchange your gems and diamonds!");
    EXPECT_EQ(v.stored().coins, 250);
    // A refused turn must cost neither coins nor a try.
    EXPECT_EQ(v.t->find("TryManager")->get_component<TryManager>()->Tries, scenes::kWheelTries);
}

TEST(RewardWheelScene, ThePlainFortuneWheelGreetsWithACoinPrizeOnTopOfTheBalance) {
    Visit v(0, {700, 2, 1});
    // No tap has happened yet: the prize is paid while the scene loads, so a store of 700 already
    // reads between 800 and 2199 here. Tests that open variant 0 must take their starting balance
    // from the store, not from the number they passed in.
    const Balances b = v.stored();
    EXPECT_GE(b.coins, 700 + 100);
    EXPECT_LE(b.coins, 700 + 1499);
    EXPECT_EQ(b.diamonds, 2);
    EXPECT_EQ(b.gems, 1);
}

TEST(RewardWheelScene, TriesRunOutAfterThreeTurnsAndAWatchedVideoBuysAFreeTurn) {
    Visit v(0);
    // Three turns at 300 leave well over 300 of the 5000 coins, so it is the tries, not the
    // balance, that stop the fourth tap.
    for (int i = 0; i < 3; ++i) v.spin(i);
    ASSERT_TRUE(v.button("TurnButton").click());
    EXPECT_TRUE(v.t->find("NotEnoughTries"));
    ASSERT_TRUE(v.button("OpenFreeTurn").click());
    EXPECT_FALSE(v.button("FreeTurnButton").click()) << "not before a video";
    // Stands in for a finished video. It reaches only buttons on panels that are shown, so the
    // free-turn panel has to be open first. The click that follows fills the tries up to the full
    // number rather than adding one.
    RewardedVideo::EnableButtonsOfShownPanels();
    ASSERT_TRUE(v.button("FreeTurnButton").click());
    EXPECT_EQ(v.t->find("TryManager")->get_component<TryManager>()->Tries, scenes::kWheelTries);
}

// What the wheel shows and pays for one tap of the turn button: the balance in the store,
// coins the store gains meanwhile (a rewarded video's), and the variant. Whatever the wheel
// stops at, the "+N", the counter and the face's label agree with what the store gained.
TEST(RewardWheelScene, TheTurnButtonChargesWhatTheVariantCostsAndShowsWhatTheStoreHolds) {
    // turns says whether the tap may start a turn, and charge is what the store loses at that
    // moment, 0 when the tap is refused.
    struct Case {
        int stored, added, variant;
        bool turns;
        int charge;
    };
    const Case cases[] = {
        {250, 300, 2, true, 300},   // a video's coins count at once
        {250, 0, 2, false, 0},      // short: the coins panel instead
        {100, 0, 1, false, 0},      // the counter reads 100, not the cost
        {300, 0, 1, true, 300},     // exactly the cost
        {100, 0, 4, true, 50},      // the two-pointer wheel costs 50
        {40, 10, 4, true, 50},
        {40, 0, 4, false, 0},
        {5000, 0, 0, true, 300},    // the face's own award is paid
        {5000, 0, 1, true, 300},
        {5000, 0, 3, true, 300},
        {5000, 300, 5, true, 300},
        {5000, 0, 7, true, 300},
        {5000, 0, 4, true, 50},
    };
    for (const Case& c : cases) {
        for (std::uint64_t seed : {3u, 8u, 21u}) {
            SCOPED_TRACE(::testing::Message() << "stored " << c.stored << " added " << c.added
                                              << " variant " << c.variant << " seed " << seed);
            Visit v(c.variant, {c.stored, 0, 0}, seed);
            ASSERT_TRUE(v.button("on_go").click());
            v.t.run(1.0);  // a welcome gift counts up
            // Added to what the store holds now, not to c.stored, because variant 0 has already
            // paid its welcome gift and writing the old figure would wipe it out.
            v.t->prefs().set_int("Coins", v.stored().coins + c.added);
            v.t.frames(2);
            const int before = v.stored().coins;
            auto& counter = v.wheel->CurrentCoinsText->text;
            // The shown number runs up to a new balance over several frames, so it gets 0.6
            // seconds to arrive. counter is a reference to the live text and needs no second
            // lookup.
            v.t.run(0.6);
            EXPECT_EQ(counter, std::to_string(before));
            auto& turn = v.button("TurnButton");
            EXPECT_EQ(turn.interactable, c.turns) << "the button says whether a turn starts";
            turn.interactable = true;  // a tap the button would have refused shows the panel
            ASSERT_TRUE(turn.click());
            EXPECT_EQ(v.wheel->_isStarted, c.turns);
            EXPECT_EQ(v.t->find("No_Enough_Coins") != nullptr, !c.turns);
            // Read straight after the click, before any frame, so that no award can hide part of
            // the charge.
            const int charged = before - v.stored().coins;
            EXPECT_EQ(charged, c.charge);
            if (c.turns) {
                EXPECT_EQ(v.wheel->CoinsDeltaText->text, "-" + std::to_string(c.charge));
            }
            // The turn, the pointers' contact and the two-pointer comparison a second later;
            // every "+N" the wheel shows meanwhile.
            std::string plus;
            // 350 frames at 50 a second make seven seconds, enough for the 4.3 second turn and the
            // comparison after it. Only the last "+N" is kept, and it has to equal the whole gain.
            for (int f = 0; f < 50 * 7; ++f) {
                v.t.frame();
                const std::string& d = v.wheel->CoinsDeltaText->text;
                if (!d.empty() && d[0] == '+') plus = d;
            }
            // With 5000 before, 300 charged and 4950 in the store now, the gain is 4950 - 4700 =
            // 250 and the wheel must have shown "+250". With no gain there must be no plus text,
            // not even "+0".
            const int gained = v.stored().coins - (before - charged);
            EXPECT_EQ(counter, std::to_string(v.stored().coins)) << "the counter is the store";
            EXPECT_EQ(v.manager->coins, v.stored().coins);
            EXPECT_EQ(plus, gained > 0 ? "+" + std::to_string(gained) : "");
            if (!c.turns) continue;
            // The face: the plain wheel labels its sectors with what it pays, the pointer
            // wheels with the prize kinds their pointers pay by.
            const int sector = -static_cast<int>(v.wheel->_startAngle) / 30;
            for (int k = 0; k < 12; ++k) {
                auto* art = v.t->find("Sector" + std::to_string(k));
                ASSERT_TRUE(art);
                const auto* amount = art->find_child("Artwork")->find_child("Coins");
                const auto* kind = art->find_child("Artwork")->find_child("Prize");
                EXPECT_EQ(amount->active_self(), c.variant == 0) << k;
                EXPECT_EQ(kind->active_self(), c.variant != 0) << k;
                // Only the sector at rest is compared with the gain; the other labels are amounts
                // that were not paid.
                if (c.variant == 0 && k == sector) {
                    EXPECT_EQ(amount->get_component<platform::Text>()->text,
                              std::to_string(gained));
                }
            }
        }
    }
}

// The shown buttons under `o`.
void buttons(const platform::GameObject& o, std::vector<const platform::GameObject*>& out) {
    // Stops at an inactive object, since nothing below it can be on screen. Buttons that are shown
    // but disabled are still collected, as they take up room too.
    if (!o.active_in_hierarchy()) return;
    if (o.get_component<platform::Button>()) out.push_back(&o);
    for (const auto& c : o.children()) buttons(*c, out);
}

void expect_reachable_and_apart(const platform::GameObject& root) {
    std::vector<const platform::GameObject*> shown;
    buttons(root, shown);
    // Without this an empty or closed root would pass, having nothing to check.
    ASSERT_FALSE(shown.empty());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(shown[i]->path());
        const auto r = platform::screen_rect(*shown[i]);
        ASSERT_TRUE(r);
        EXPECT_GE(r->min.x, 0);
        EXPECT_GE(r->min.y, 0);
        EXPECT_LE(r->max().x, platform::kReferenceScreen.x);
        EXPECT_LE(r->max().y, platform::kReferenceScreen.y);
        EXPECT_TRUE(platform::uncovered(*shown[i]));
        EXPECT_FALSE(rr::testing::overlap(*r, rr::testing::kBannerStrip)) << "under the banner";
        // Starting at i + 1 compares each pair once and no button with itself. The comparisons are
        // strict, so buttons that merely share an edge are not counted as overlapping.
        for (std::size_t k = i + 1; k < shown.size(); ++k) {
            const auto q = *platform::screen_rect(*shown[k]);
            EXPECT_FALSE(r->min.x < q.max().x && q.min.x < r->max().x && r->min.y < q.max().y &&
                         q.min.y < r->max().y)
                << "overlaps " << shown[k]->path();
        }
    }
}

TEST(RewardWheelScene, EveryShownButtonIsOnScreenApartAndReachableAndPanelsCoverTheRest) {
    Visit v(1);
    auto& canvas = *v.t->find("Canvas");
    // The start panel covers the screen until GO.
    EXPECT_FALSE(platform::uncovered(*v.t->find("TurnButton")));
    expect_reachable_and_apart(*v.t->find("panel"));
    ASSERT_TRUE(platform::tap(*v.t->find("on_go")));
    expect_reachable_and_apart(canvas);
    for (const char* panel :
         {"ExchangeCoins", "GetFreeTurn", "NotEnoughTries", "No_Enough_Coins"}) {
        SCOPED_TRACE(panel);
        // find_child is used because it also returns closed panels, which find would not. Each
        // panel is closed again before the next opens, or it could cover the next one's buttons.
        platform::GameObject* p = canvas.find_child(panel);
        ASSERT_TRUE(p);
        p->set_active(true);
        expect_reachable_and_apart(*p);
        EXPECT_FALSE(platform::uncovered(*v.t->find("TurnButton")));
        p->set_active(false);
    }
}

}  // namespace
}  // namespace rr
