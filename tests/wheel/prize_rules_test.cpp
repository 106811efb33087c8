// The prize manager and the pointers: the visit's set-up, the spin charge, every flag and
// tag rule of the single-pointer wheel, the two-pointer comparison and the interstitials
// that follow them.

#include "wheel_fixture.hpp"

#include <algorithm>
#include <array>

namespace rr {
namespace {

using testing::Balances;
using testing::WheelRig;

// Coin prizes are random. Seeding the engine with this value lets WheelRig::coin_prizes work out
// the expected sum from the same seed.
constexpr std::uint64_t kSeed = 77;
// Three different amounts, so a prize paid into the wrong balance shows up. The order is coins,
// diamonds, gems.
const Balances kBefore{1000, 5, 7};

// The field order matters: the tests fill this by position, as in {true, false, false} for the
// random rules alone.
struct Flags {
    bool random, diamonds, star;
};

// Starts from the known balances on the given variant. -1 asks for a random one, and a number the
// scene does not have is allowed, as the last test uses.
WheelRig::Options visit(int variant = 0) {
    WheelRig::Options o;
    o.variant = variant;
    o.stored = kBefore;
    return o;
}

// Puts the pointer's script on the rig's pointer object. The flags are set after the component is
// added, so they must be in place before the first touch reads them.
Spin_wheel_1& single_pointer(WheelRig& rig, Flags f) {
    auto& p = rig.pointer->add_component<Spin_wheel_1>();
    p.random_spinwheel = f.random;
    p.diamonds_Spin_wheel = f.diamonds;
    p.WheelStar = f.star;
    return p;
}

// Each row is one contact between a pointer with the given flags and a sector with the given tag.
// The flags are not exclusive: every set flag applies its own rules, and the prizes add up.
TEST(SinglePointer, EveryFlagAndTagPaysByItsRow) {
    // `coin_prizes` is a number of random draws, while `diamonds` and `gems` are the amounts
    // themselves.
    struct Case {
        Flags flags;
        const char* tag;
        std::vector<const char*> lines;
        int coin_prizes, diamonds, gems;
    };
    const Flags R{true, false, false}, D{false, true, false}, S{false, false, true};
    const char* luck = "Better Luck Next Time";
    const Case cases[] = {
        {R, "Coins", {"You Won Coins"}, 1, 0, 0},
        {R, "Diamonds", {luck}, 0, 0, 0},
        {R, "Empty", {luck}, 0, 0, 0},
        {D, "10", {"You Won", "here 10 diamonds"}, 0, 10, 0},
        {D, "Diamonds", {"You Won", "here diamonds"}, 0, 1, 0},
        {D, "Jewels", {"You Won", "here gems"}, 0, 0, 10},
        {D, "Coins", {"You Won coins"}, 1, 0, 0},
        {D, "Gift", {luck}, 0, 0, 0},
        {D, "Empty", {luck}, 0, 0, 0},
        {S, "Empty", {luck}, 0, 0, 0},
        {S, "Coins", {"You Won coins"}, 1, 0, 0},
        {S, "Diamonds", {"You Won coins", "here 10 diamonds", "here gems"}, 1, 10, 10},
        {S, "Gift", {"You Won coins"}, 1, 10, 10},
        {S, "", {"You Won coins"}, 1, 10, 10},  // a sector without a tag
        // Each set flag's rules pay on their own.
        {{true, true, false}, "Coins", {"You Won Coins", "You Won coins"}, 2, 0, 0},
        {{true, false, true}, "Coins", {"You Won Coins", "You Won coins"}, 2, 0, 0},
        {{false, true, true}, "Diamonds", {"You Won", "You Won coins"}, 1, 11, 10},
        {{true, true, true}, "Coins", {"You Won Coins", "You Won coins"}, 3, 0, 0},
        {{true, true, true}, "Empty", {luck}, 0, 0, 0},
        {{true, true, true}, "Jewels", {luck, "You Won", "You Won coins"}, 1, 10, 20},
        {{false, false, false}, "Coins", {}, 0, 0, 0},
    };
    // The combined rows are sums of the single ones. \"Jewels\" with all three flags gives nothing
    // from R, 10 gems from D, and a coin prize, 10 diamonds and 10 gems from S: one draw, 10
    // diamonds and 20 gems.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.tag << "\" with flags R" << c.flags.random
                                          << " D" << c.flags.diamonds << " S" << c.flags.star);
        // The count and the balances must start afresh, since each row expects \"Spin Count  0\"
        // and sums from kBefore.
        WheelRig rig(visit());
        single_pointer(rig, c.flags);
        // Seeded after the rig is built and right before the contact, so that the prize's draws
        // are the first ones after the seed.
        rig.t->random().seed(kSeed);
        // Leaves the set-up's lines out, so that the first two lines below are those of the
        // contact.
        rig.t.log().mark();
        rig.touch(c.tag);
        const Balances after{kBefore.coins + WheelRig::coin_prizes(kSeed, c.coin_prizes),
                             kBefore.diamonds + c.diamonds, kBefore.gems + c.gems};
        // The store and the manager's own copy are checked separately, because a prize has to
        // reach both.
        EXPECT_EQ(rig.stored(), after);
        EXPECT_EQ(rig.held(), after);
        EXPECT_EQ(rig.wheel->SpinCount, 1);
        auto lines = rig.t.log().since_mark();
        // Stops here when lines are missing, as the next two checks index them.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, "Spin Count  0");
        EXPECT_EQ(lines[1].text, c.tag);
        for (const char* l : c.lines) EXPECT_TRUE(rig.t.logged(l)) << l;
        EXPECT_TRUE(rig.interstitials.empty()) << "variant 0 shows none";
    }
}

// The star rules pay 10 of each here: 5 + 10 = 15 diamonds and 7 + 10 = 17 gems. The coin prize is
// random, so its text is compared with the store. The 0.6 s outlasts the half-second count-up,
// after which the previous amount has caught up.
TEST(SinglePointer, PrizesCountTheWheelTextsUpToTheStoredBalance) {
    WheelRig rig(visit());
    single_pointer(rig, {false, false, true});
    rig.touch("Diamonds");
    rig.t.run(0.6);
    EXPECT_EQ(rig.wheel->Diamonds->text, "15");
    EXPECT_EQ(rig.wheel->Gems->text, "17");
    EXPECT_EQ(rig.wheel->CurrentCoinsText->text, std::to_string(rig.stored().coins));
    EXPECT_EQ(rig.wheel->PreviousAmountDiamonds, 15);
}

// Variant 2 brings an interstitial on every third contact, variants 5 and 7 on every odd one, and
// the other variants listed on none.
TEST(SinglePointer, InterstitialsFollowTheCountOnVariantsTwoFiveAndSeven) {
    struct Case {
        int variant;
        std::vector<int> counts;  // SpinCount after the contacts that bring one
        bool logs;
    };
    const Case cases[] = {
        {2, {3, 6, 9}, true},
        {5, {1, 3, 5, 7, 9}, false},
        {7, {1, 3, 5, 7, 9}, true},
        {0, {}, false},
        {4, {}, false},
        {6, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        WheelRig rig(visit(c.variant));
        single_pointer(rig, {true, false, false});
        // \"Empty\" pays nothing but still raises the count, so the nine contacts differ only in
        // their number.
        for (int i = 0; i < 9; ++i) rig.touch("Empty");
        EXPECT_EQ(rig.interstitials, c.counts);
        const std::string count_line = "Count " + std::to_string(c.variant);
        // One line for each interstitial on variants 2 and 7; variant 5 shows them without the
        // line.
        EXPECT_EQ(rig.t.log().count(count_line), c.logs ? c.counts.size() : 0u);
        if (c.logs) {
            EXPECT_TRUE(rig.t.logged_error(count_line));
        }
    }
}

// Variant 5 brings an interstitial on the very first contact, so this touch does reach the point
// where the ad is wanted and there is none.
TEST(SinglePointer, WithoutAMiniGameAdThePrizeIsPaidAndPlayGoesOn) {
    WheelRig::Options o = visit(5);
    o.mini_game_ads = false;
    WheelRig rig(o);
    single_pointer(rig, {true, false, false});
    rig.touch("Coins");
    EXPECT_GT(rig.stored().coins, kBefore.coins);
    EXPECT_EQ(rig.wheel->SpinCount, 1);
}

// The flag decides where the pointer records its tag: true for the manager's `string1`, and the
// comparison is asked for; false for `string2`, and nothing more happens.
PrioritiesWheel& add_pointer(WheelRig& rig, platform::GameObject& where, bool first) {
    auto& p = where.add_component<PrioritiesWheel>();
    p.string1 = first;
    (void)rig;
    return p;
}

// Checks at 0.9 s and 1.1 s bracket the one-second delay. With no second tag recorded, \"Jewels\"
// is compared with nothing, so it pays nothing, yet the spin is counted.
TEST(TwoPointers, TheFirstPointerAsksForTheComparisonASecondLater) {
    WheelRig rig(visit(4));
    add_pointer(rig, *rig.pointer, true);
    rig.t.log().mark();
    rig.touch("Jewels");
    EXPECT_TRUE(rig.t.logged("True"));
    EXPECT_EQ(rig.manager->string1, "Jewels");
    rig.t.run(0.9);
    EXPECT_FALSE(rig.t.logged("Better Luck Next Time"));
    rig.t.run(0.2);
    EXPECT_TRUE(rig.t.logged_error("Count 0"));
    EXPECT_TRUE(rig.t.logged("Better Luck Next Time"));
    EXPECT_EQ(rig.stored(), kBefore) << "the second pointer recorded nothing";
    EXPECT_EQ(rig.wheel->SpinCount, 1);
}

// Two seconds is well past the delay the first pointer would cause, so a comparison started here
// by mistake would have shown.
TEST(TwoPointers, TheSecondPointerRecordsItsTagOnly) {
    WheelRig rig(visit(4));
    add_pointer(rig, *rig.pointer, false);
    rig.touch("Coins");
    rig.t.run(2.0);
    EXPECT_EQ(rig.manager->string2, "Coins");
    EXPECT_TRUE(rig.t.logged("else  False"));
    EXPECT_FALSE(rig.t.logged("Better Luck Next Time")) << "no comparison asked for";
    EXPECT_EQ(rig.wheel->SpinCount, 0);
}

// Equal tags pay by their kind, and an equal pair without a rule of its own, such as \"Empty\" or
// \"10\", pays one of every prize: a coin prize, 1 diamond and 10 gems. That holds for two empty
// tags too. Case matters, so \"coins\" and \"Coins\" differ.
TEST(TwoPointers, TheComparisonPaysEqualTagsOnly) {
    struct Case {
        const char *first, *second;
        int coin_prizes, diamonds, gems;
    };
    const Case cases[] = {
        {"Jewels", "Jewels", 0, 0, 10},
        {"Coins", "Coins", 1, 0, 0},
        {"Empty", "Empty", 1, 1, 10},
        {"10", "10", 1, 1, 10},
        {"Coins", "Jewels", 0, 0, 0},
        {"Coins", "", 0, 0, 0},  // nothing recorded second
        {"", "", 1, 1, 10},
        {"coins", "Coins", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.first << "\" and \"" << c.second << '"');
        WheelRig rig(visit(3));
        // The tags are set by hand, so only the comparison is tested, without pointers or their
        // delay.
        rig.manager->string1 = c.first;
        rig.manager->string2 = c.second;
        rig.t->random().seed(kSeed);
        rig.manager->compare();
        EXPECT_EQ(rig.stored(),
                  (Balances{kBefore.coins + WheelRig::coin_prizes(kSeed, c.coin_prizes),
                            kBefore.diamonds + c.diamonds, kBefore.gems + c.gems}));
        // A comparison that pays nothing counts as well.
        EXPECT_EQ(rig.wheel->SpinCount, 1);
    }
}

// With 600 gifts each kind is expected 200 times, with a standard deviation of about 11.5, so a
// margin of 45 is nearly four of them. The fixed seed gives the same draws on every run.
TEST(TwoPointers, AGiftPaysCoinsGemsOrADiamondAThirdOfTheTimeEach) {
    WheelRig rig(visit(4));
    rig.t->random().seed(kSeed);
    std::array<int, 3> kinds{};  // coins, gems, diamond
    for (int i = 0; i < 600; ++i) {
        const Balances before = rig.stored();
        // Set again before each comparison, so the test does not depend on what the last one left
        // in them.
        rig.manager->string1 = rig.manager->string2 = "Gift";
        rig.manager->compare();
        const Balances after = rig.stored();
        // Counts the balances that changed. A coin prize is at least 100, so it cannot pass
        // unnoticed.
        const int paid = (after.coins != before.coins) + (after.gems != before.gems) +
                         (after.diamonds != before.diamonds);
        ASSERT_EQ(paid, 1) << "one prize per gift";
        // The order of the tests is enough to name the kind, since exactly one balance is known to
        // have changed.
        ++kinds[after.coins != before.coins ? 0 : after.gems != before.gems ? 1 : 2];
        if (after.diamonds != before.diamonds) {
            EXPECT_EQ(after.diamonds, before.diamonds + 1);
        }
    }
    for (int k : kinds) EXPECT_NEAR(k, 200, 45);
}

// Four comparisons find the count at 0, 1, 2 and 3, so just the second one qualifies. Variant 3
// goes through the same steps as a control.
TEST(TwoPointers, OnlyTheComparisonThatFindsTheCountAtOneOnVariantFourBringsAnInterstitial) {
    for (int variant : {4, 3}) {
        SCOPED_TRACE(variant);
        WheelRig rig(visit(variant));
        for (int i = 0; i < 4; ++i) {
            rig.manager->compare();
            rig.t.frame();
            rig.note_interstitial();
        }
        // Noted as the comparison that found 1 has counted on to 2.
        EXPECT_EQ(rig.interstitials, variant == 4 ? std::vector<int>{2} : std::vector<int>{});
        EXPECT_EQ(rig.t.log().count("Count 4"), variant == 4 ? 1u : 0u);
    }
}

// There are 1400 possible amounts. In 3000 draws the chance of missing all of the lowest ten, 100
// to 109, is below one in a billion, and the same goes for the highest ten.
TEST(PrizeManager, ACoinPrizeIsAlwaysFrom100To1499) {
    WheelRig rig(visit());
    // Starts above any possible prize, so the first draw replaces it.
    int lo = 1 << 30, hi = 0;
    for (int i = 0; i < 3000; ++i) {
        // `coins` is a running total, so each prize is read as a difference.
        const int before = rig.manager->coins;
        rig.manager->OnWinCoins();
        const int won = rig.manager->coins - before;
        lo = std::min(lo, won);
        hi = std::max(hi, won);
    }
    EXPECT_GE(lo, 100);
    EXPECT_LE(hi, 1499);
    EXPECT_LT(lo, 110) << "the whole range is drawn";
    EXPECT_GT(hi, 1489);
}

// The turn cost is set to 250 so that it differs from both the usual 300 and the fixed 50. From
// 1000 coins this leaves 950 on variant 4 and 750 on the others.
TEST(PrizeManager, ASpinCostsFiftyOnVariantFourAndTheTurnCostElsewhere) {
    for (int variant : {0, 3, 4, 8}) {
        SCOPED_TRACE(variant);
        WheelRig rig(visit(variant));
        rig.wheel->TurnCost = 250;
        rig.manager->TaptoSpin();
        const int cost = variant == 4 ? 50 : 250;
        EXPECT_EQ(rig.stored().coins, kBefore.coins - cost);
        // The old balance becomes the previous amount and the new one the current, which makes the
        // text count down between them.
        EXPECT_EQ(rig.wheel->PreviousCoinsAmount, kBefore.coins);
        EXPECT_EQ(rig.wheel->CurrentCoinsAmount, kBefore.coins - cost);
        rig.t.run(0.6);
        EXPECT_EQ(rig.wheel->CurrentCoinsText->text, std::to_string(kBefore.coins - cost));
    }
}

// Of the nine variant objects just the chosen one is active, and the texts show the stored
// balances straight away, without a count-up.
TEST(PrizeManager, AVisitShowsOneVariantAndTheStoredBalances) {
    WheelRig rig(visit(6));
    for (int i = 0; i < 9; ++i) EXPECT_EQ(rig.games[i]->active_self(), i == 6) << i;
    EXPECT_EQ(rig.held(), kBefore);
    EXPECT_EQ(rig.wheel->CurrentCoinsText->text, "1000");
    EXPECT_EQ(rig.wheel->Diamonds->text, "5");
    EXPECT_EQ(rig.wheel->Gems->text, "7");
    EXPECT_EQ(rig.wheel->CurrentCoinsAmount, 1000) << "the wheel's own amount, as set in the scene";
}

// The credit is added to the 430 coins already there, 430 + 2000 = 2430, while diamonds and gems
// stay as stored. The mark under \"first_time\" tells later visits that the credit has been given.
TEST(PrizeManager, TheFirstVisitCredits2000OnTopOfWhatWasEarnedAndReadsEveryBalance) {
    WheelRig::Options o = visit();
    o.visited = false;
    o.stored = {430, 3, 4};  // coins from missions, and balances from before
    WheelRig rig(o);
    EXPECT_EQ(rig.stored(), (Balances{2430, 3, 4}));
    EXPECT_EQ(rig.held(), (Balances{2430, 3, 4}));
    EXPECT_EQ(rig.t->prefs().get_int("first_time", 0), 1);
    EXPECT_EQ(rig.wheel->CurrentCoinsText->text, "2430");
    EXPECT_EQ(rig.wheel->Gems->text, "4");
    // Starting from the stored 3 gives 4; a manager that had not read the balance would store 1.
    rig.manager->OnWinDiamonds();
    EXPECT_EQ(rig.stored().diamonds, 4) << "a prize adds to the stored diamonds";
}

// The store may change behind the manager's back, so charges and prizes must start from what is
// stored and not from the manager's copy. A charge on the old copy of 1000 would leave 700 and
// lose the 300 gained.
TEST(PrizeManager, CoinsTheStoreGainsDuringTheVisitSurviveTheNextChargeAndPrize) {
    WheelRig rig(visit());
    auto& p = rig.t->prefs();
    p.set_int("Coins", p.get_int("Coins", 0) + 300);  // a rewarded video watched meanwhile
    rig.manager->TaptoSpin();
    EXPECT_EQ(rig.stored().coins, kBefore.coins + 300 - 300);
    p.set_int("Gems", p.get_int("Gems", 0) + 5);
    rig.manager->OnWinGems();
    // 7 at the start, 5 added meanwhile and 10 for the prize make 22.
    EXPECT_EQ(rig.stored().gems, kBefore.gems + 5 + 10);
    EXPECT_EQ(rig.held(), rig.stored());
}

// The counterpart of the first visit: once the mark is set, opening the wheel leaves the store
// alone.
TEST(PrizeManager, ALaterVisitCreditsNothing) {
    WheelRig rig(visit());
    EXPECT_EQ(rig.stored(), kBefore);
}

// A second generator with the same seed must give the same number from 0 to 8, so the pick has to
// be the first draw after the seeding.
TEST(PrizeManager, ARandomVariantComesFromTheSeededRandomNumbers) {
    std::vector<int> shown;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        WheelRig::Options o = visit(-1);
        // The seed is planted while the scene is being built, because the variant is already
        // chosen when the rig is ready.
        o.more = [seed](platform::Scene& s, WheelRig&) { s.engine().random().seed(seed); };
        WheelRig rig(o);
        platform::Random same(seed);
        EXPECT_EQ(rig.manager->no, same.range(0, 9));
        EXPECT_EQ(std::count_if(rig.games.begin(), rig.games.end(),
                                [](auto* g) { return g->active_self(); }),
                  1);
        shown.push_back(rig.manager->no);
    }
    std::sort(shown.begin(), shown.end());
    // unique drops only neighbouring duplicates, hence the sort. Eight seeds must give at least
    // three different variants.
    EXPECT_GT(std::unique(shown.begin(), shown.end()) - shown.begin(), 2);
}

// Valid numbers are 0 to 8. With 12 no variant is shown, but the set-up carries on to the
// balances.
TEST(PrizeManager, AVariantThatIsNotInTheSceneIsLoggedAndTheBalancesStillRead) {
    WheelRig rig(visit(12));
    EXPECT_TRUE(rig.t.logged_error("no variant 12 of 9"));
    for (auto* g : rig.games) EXPECT_FALSE(g->active_self());
    EXPECT_EQ(rig.held(), kBefore);
}

}  // namespace
}  // namespace rr
